#pragma once

#include "engine/Color.h"
#include "engine/ColorBlock.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "services/SortItem.h"
#include "services/TableValue.h"

#include <optional>
#include <string>
#include <vector>

namespace vantor {

class GameObject;
class Image;
class LayoutElement;
class Text;

// A grid of values under a header row, built from data into screen objects of
// its own. A tap on a header sorts the rows by that column (ascending, then
// descending on a second tap); a tap on a row selects it (several rows, or one
// at a time in radio mode).
//
// The screen provides the table object and, among its descendants, the
// column the rows are placed in (an object with a VerticalLayoutGroup, its
// children left at their own size) and optionally a scroll view around it:
//
//   Table (Table)
//     [scroll (ScrollRect)]
//       content (VerticalLayoutGroup)
//
// The table then makes, in content:
//   "columnRow"                 the header: "column<c>" cells, each with a
//                               "bg" button (the header colour) and a "text"
//   one row per data row        named after its first value, a button whose
//                               background shows the selection, holding the
//                               cells "item<r+1>_<c+1>", each with a "text"
// and sizes everything from the cell size (ConfigSize). The engine's controls
// take no keyboard or pad navigation, so the buttons have none to switch off.
class Table : public Component {
public:
    using SortItem = vantor::SortItem;
    using Row = std::vector<TableValue>;

    static constexpr int SCROLL_BAR_WIDTH = 30;
    static constexpr int COLUMN_BLANK_DIST = 6;
    static constexpr int kFontSize = 28;

    static constexpr Color kGrey = Color(0.5f, 0.5f, 0.5f, 1);
    static constexpr Color kGreen = Color(0, 1, 0, 1);
    static constexpr Color kRed = Color(1, 0, 0, 1);

    // Checks the data and, when it is sound, replaces any earlier table with
    // it: no sort column, nothing selected. Refused data is logged and leaves
    // the earlier table as it was.
    void InitDataTable(const std::vector<Row>& datas, const std::vector<std::string>& columns);

    // Cell width and height, and the scroll view's height; -1 keeps a size.
    void ConfigSize(int itemWidth, int itemHeight, int scrollHeight);
    void ConfigColomnColor(Color columnBgColor, Color columnSequenceColor, Color columnReverseColor);
    void ConfigSelectColor(Color rowSelectColor);
    // The rows' own background (grey unless set), every cell's text colour
    // (the text's default unless set) and the tint of a heading or row under
    // the pointer (blue unless set), so a screen can match its panel. Tints
    // set after the table is built apply to the next one.
    void ConfigRowColor(Color rowBgColor, Color textColor, Color hoverTint);

    // Sorts by a column: ascending, or reversed when it is already the sort
    // column. Does nothing for a column out of range, with no rows, or when
    // the column's values have no order.
    void SortByIndex(int index);
    // Selects the row, or deselects it when selected; in radio mode a new
    // selection replaces the old one. Does nothing for a row out of range.
    void SelectByIndex(int index);
    void RevertSort();
    void RevertSelect();
    // The selected rows' data indices, in the order they were selected.
    std::vector<int> GetSelectResult() const { return _selectIndexList; }

    // Properties. Changing useSort reverts the sort; changing useSelect or
    // isRadioSelect empties the selection.
    bool useSort() const { return _useSort; }
    void setUseSort(bool value);
    bool useSelect() const { return _useSelect; }
    void setUseSelect(bool value);
    bool isRadioSelect() const { return _isIsRadioSelect; }
    void setIsRadioSelect(bool value);
    const std::string& textFont() const { return _textFont; }
    void setTextFont(std::string font);

    // The header and row buttons' handlers.
    void OnClickColumn(int index);
    void OnClickRow(int index);

    // What the table shows, for screens that read it back.
    int currentSortIndex() const { return _currentSortIndex; }
    bool isSortSequence() const { return _isSortSequence; }
    bool isBuildedTable() const { return _isBuildedTable; }
    int itemWidth() const { return _itemWidth; }
    int itemHeight() const { return _itemHeight; }
    int scrollHeight() const { return _scrollHeight; }
    Color rowSelectColor() const { return _rowSelectColor; }
    const std::vector<Row>& datas() const { return _datas; }
    const std::vector<std::string>& columns() const { return _columns; }
    GameObject* contentObject();
    GameObject* scrollViewObject();
    GameObject* columnRowObject() const { return _columnRowObject.get(); }
    const std::vector<Ptr<GameObject>>& rowObjectList() const { return _rowObjectList; }
    const std::vector<Ptr<Image>>& rowBgList() const { return _rowBgList; }
    const std::vector<Ptr<Image>>& columnBgList() const { return _columnBgList; }
    const std::vector<Ptr<Text>>& textList() const { return _textList; }

protected:
    void awake() override;

private:
    // What the screen gives the table, found once: the content column and
    // the scroll view among the table's descendants.
    void findParts();
    bool CheckInputData(const std::vector<Row>& datas, const std::vector<std::string>& columns) const;
    void clearObjects();
    void buildHeader();
    void buildRow(int r);
    Text* addText(GameObject& cell, const std::string& text);
    void UpdateLayoutSize();
    void paintColumns();
    void paintRows();
    // Puts the row objects behind the header in the given order of data rows.
    void placeRows(const std::vector<int>& order);
    void layoutContent();

    int _itemWidth = 375;
    int _itemHeight = 50;
    int _scrollHeight = 200;
    std::string _textFont;  // empty: the default font
    Color _columnBgColor = kGrey;
    Color _columnSequenceColor = kGreen;
    Color _columnReverseColor = kRed;
    ColorBlock _columnColorBlock = buttonColors();
    Color _rowSelectColor = kGreen;
    Color _rowBgColor = kGrey;
    std::optional<Color> _textColor;  // unset: the text's own default
    ColorBlock _rowColorBlock = buttonColors();
    std::vector<Row> _datas;
    std::vector<std::string> _columns;
    std::vector<Ptr<GameObject>> _rowObjectList;
    Ptr<GameObject> _columnRowObject;
    std::vector<Ptr<Image>> _rowBgList;
    std::vector<Ptr<Image>> _columnBgList;
    std::vector<Ptr<Text>> _textList;
    std::vector<Ptr<LayoutElement>> _layoutList;
    std::vector<SortItem> _sortItems;
    bool _useSelect = true;
    bool _isIsRadioSelect = false;
    std::vector<int> _selectIndexList;
    bool _useSort = true;
    int _currentSortIndex = -1;
    bool _isSortSequence = true;
    Ptr<GameObject> _contentObject;
    Ptr<GameObject> _scrollViewObject;
    bool _isBuildedTable = false;
    bool partsFound_ = false;

    static ColorBlock buttonColors();
};

}  // namespace vantor
