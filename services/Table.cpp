/*
 * Turns column titles and a grid of values into a table of engine objects whose header taps sort
 * and row taps select. InitDataTable checks the input, retires the old objects, builds header and
 * rows, then sizes and paints them; the part lists filled on the way are what later size, font and
 * colour changes walk. Row numbers in those lists, in the selection and in the tap handlers are
 * data indexes, because sorting only reorders siblings under the content object. Sizes, colours
 * and font set before a build are stored and used by the next one.
 */
#include "services/Table.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Log.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <numeric>
#include <string_view>
#include <utility>

namespace vantor {

namespace {

constexpr std::string_view kColumnPrefix = "column";

// Gone from the screen at once; freed now when it never joined the scene,
// else at the end of the frame like any destroyed object.
void retire(GameObject* o) {
    if (!o) return;
    if (o->inScene()) {
        o->setActive(false);
        Engine::current().destroy(o);
        return;
    }
    // Reparenting hands the object to a local owner, so both go when graveyard leaves scope.
    auto graveyard = GameObject::create();
    o->setParent(graveyard.get(), false);
}

void layoutNow(GameObject* o) {
    if (!o) return;
    // Asking for the common base class finds the horizontal group of a header or row as well as
    // the vertical group of the content.
    if (auto* group = o->getComponent<HorizontalOrVerticalLayoutGroup>()) group->layout();
}

}  // namespace

// Normal and pressed share white, so the highlight is the one state with a different tint.
ColorBlock Table::buttonColors() {
    ColorBlock block;
    block.normalColor = Color::white();
    block.highlightedColor = Color(0, 0, 1, 1);
    block.pressedColor = Color::white();
    block.colorMultiplier = 1;
    block.fadeDuration = 0.2f;
    return block;
}

void Table::awake() { findParts(); }

// Runs its search once, whoever asks first: awake, either accessor or InitDataTable. A table
// filled before awake therefore still has its parts.
void Table::findParts() {
    if (partsFound_) return;
    partsFound_ = true;
    GameObject& self = gameObject();
    if (auto* group = self.getComponentInChildren<VerticalLayoutGroup>(true)) {
        _contentObject = &group->gameObject();
    } else {
        Log::warning("Table '" + self.name() + "' has no column for its rows; it makes one");
        GameObject* content = self.addChild(GameObject::create("content"));
        content->addComponent<VerticalLayoutGroup>();
        _contentObject = content;
    }
    if (auto* scroll = self.getComponentInChildren<ScrollRect>(true)) {
        _scrollViewObject = &scroll->gameObject();
        // A content object already assigned to the scroll view is kept; the rows' column is filled
        // in just when there is none.
        if (!scroll->content) scroll->content = _contentObject;
    } else {
        // The table standing in as its own view is the sign UpdateLayoutSize looks for to fit the
        // whole table instead of using the scroll height.
        _scrollViewObject = &self;
    }
}

GameObject* Table::contentObject() {
    findParts();
    return _contentObject.get();
}

GameObject* Table::scrollViewObject() {
    findParts();
    return _scrollViewObject.get();
}

// Accepts a non-empty grid in which each row has one value per column and each column holds one
// type. The order of the checks matters: row lengths are proved first, so the type check can index
// any column of two neighbouring rows.
bool Table::CheckInputData(const std::vector<Row>& datas, const std::vector<std::string>& columns) const {
    if (columns.empty() || datas.empty()) {
        Log::error("empty data");
        return false;
    }
    for (std::size_t r = 0; r < datas.size(); ++r) {
        if (datas[r].size() != columns.size()) {
            Log::error("Row data length and column data length do not match." + std::to_string(r));
            return false;
        }
    }
    // Comparing each row with the next is enough to cover a whole column. With three rows the
    // pairs are 0-1 and 1-2; a single row has no pair and passes.
    for (std::size_t r = 0; r + 1 < datas.size(); ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!datas[r][c].sameType(datas[r + 1][c])) {
                const std::string rs = std::to_string(r), cs = std::to_string(c);
                Log::error("Data type mismatch:[" + rs + "," + cs + "], [" + std::to_string(r + 1) + "," + cs + "]");
                return false;
            }
        }
    }
    return true;
}

void Table::InitDataTable(const std::vector<Row>& datas, const std::vector<std::string>& columns) {
    findParts();
    // The check comes before anything is cleared, so refused input leaves the previous table, its
    // sort and its selection as they were.
    if (!CheckInputData(datas, columns)) return;
    if (!_contentObject) {
        Log::error("Table '" + gameObject().name() + "' lost its content object");
        return;
    }

    clearObjects();
    _isBuildedTable = true;
    _datas = datas;
    _columns = columns;
    _sortItems.clear();
    for (std::size_t r = 0; r < _datas.size(); ++r) _sortItems.push_back({static_cast<int>(r), {}});
    // The sorted column and the selected rows are indexes into the old data, so they are dropped
    // before the new header and rows are painted.
    _currentSortIndex = -1;
    _isSortSequence = true;
    _selectIndexList.clear();

    buildHeader();
    for (std::size_t r = 0; r < _datas.size(); ++r) buildRow(static_cast<int>(r));
    UpdateLayoutSize();
    paintColumns();
    paintRows();
    // A fresh table starts scrolled to its top.
    if (GameObject* view = _scrollViewObject.get())
        if (auto* scroll = view->getComponent<ScrollRect>()) scroll->setNormalizedPosition({0, 0});
}

// Retires the header and rows and empties the part lists with them. Those lists must restart from
// empty, because their positions serve as column and row numbers for the painting methods.
void Table::clearObjects() {
    retire(_columnRowObject.get());
    for (const Ptr<GameObject>& row : _rowObjectList) retire(row.get());
    _rowObjectList.clear();
    _columnRowObject = nullptr;
    _rowBgList.clear();
    _columnBgList.clear();
    _textList.clear();
    _layoutList.clear();
}

Text* Table::addText(GameObject& cell, const std::string& text) {
    GameObject* o = cell.addChild(GameObject::create("text"));
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->font = _textFont;
    t->fontSize = kFontSize;
    // Without a configured text colour the Text component keeps its own default.
    if (_textColor) t->color = *_textColor;
    t->alignment = TextAlignment::MiddleCenter;
    t->raycastTarget = false;  // the tap belongs to the button behind
    _textList.emplace_back(t);
    return t;
}

// Builds one named cell per column, each with a tappable background and a title, and attaches the
// finished header to the content. It must run before buildRow so that the header is the first
// child, which placeRows relies on.
void Table::buildHeader() {
    auto header = GameObject::create("columnRow");
    auto* group = header->addComponent<HorizontalLayoutGroup>();
    group->childControlWidth = true;
    group->childControlHeight = true;

    for (std::size_t c = 0; c < _columns.size(); ++c) {
        GameObject* cell = header->addChild(GameObject::create(std::string(kColumnPrefix) + std::to_string(c)));
        _layoutList.emplace_back(cell->addComponent<LayoutElement>());

        GameObject* bg = cell->addChild(GameObject::create("bg"));
        auto* image = bg->addComponent<Image>();
        image->color = _columnBgColor;
        image->raycastTarget = true;
        auto* button = bg->addComponent<Button>();
        button->colors = _columnColorBlock;
        button->targetGraphic = image;
        // The header cell's name carries its column, so the handler reads it
        // from there rather than keeping a copy that could disagree.
        button->onClick.addListener([self = Ptr<Table>(this), column = Ptr<GameObject>(cell)] {
            // The handler holds Ptr handles and tests them, since the button's listener could
            // otherwise reach a table or cell that is gone.
            if (!self || !column) return;
            const std::string& name = column->name();
            if (name.size() <= kColumnPrefix.size() || name.compare(0, kColumnPrefix.size(), kColumnPrefix) != 0) {
                Log::warning("Table header '" + name + "' names no column");
                return;
            }
            int index = -1;
            const char* first = name.data() + kColumnPrefix.size();
            auto [end, ec] = std::from_chars(first, name.data() + name.size(), index);
            // The number must run to the end of the name: "column12" gives 12, while "column1x"
            // stops at the x and is refused.
            if (ec != std::errc() || end != name.data() + name.size()) {
                Log::warning("Table header '" + name + "' names no column");
                return;
            }
            self->OnClickColumn(index);
        });
        _columnBgList.emplace_back(image);

        addText(*cell, _columns[c]);
    }
    _columnRowObject = _contentObject->addChild(std::move(header));
}

// Builds the row for data index r. CheckInputData has ruled out empty rows, so values.front()
// exists and can name the row object.
void Table::buildRow(int r) {
    const Row& values = _datas[static_cast<std::size_t>(r)];
    auto row = GameObject::create(values.front().toString());
    auto* group = row->addComponent<HorizontalLayoutGroup>();
    group->childControlWidth = true;
    group->childControlHeight = true;
    auto* bg = row->addComponent<Image>();
    bg->color = _rowBgColor;
    bg->raycastTarget = true;
    auto* button = row->addComponent<Button>();
    button->colors = _rowColorBlock;
    button->targetGraphic = bg;
    // The captured r is the data index, not the screen position. It stays right after a sort
    // because rows are moved, not rebuilt.
    button->onClick.addListener([self = Ptr<Table>(this), r] {
        if (self) self->OnClickRow(r);
    });

    for (std::size_t c = 0; c < values.size(); ++c) {
        // Cell names count from 1, so data row 0, column 1 is "item1_2".
        GameObject* cell =
            row->addChild(GameObject::create("item" + std::to_string(r + 1) + "_" + std::to_string(c + 1)));
        _layoutList.emplace_back(cell->addComponent<LayoutElement>());
        addText(*cell, values[c].toString());
    }
    _rowBgList.emplace_back(bg);
    _rowObjectList.emplace_back(_contentObject->addChild(std::move(row)));
}

// Applies the configured cell size to every part and then lays the groups out again. Before the
// first build it does nothing, and InitDataTable calls it once the parts exist. With 3 columns, 10
// rows and cells of 100 by 30, the header and each row become 300 by 30.
void Table::UpdateLayoutSize() {
    if (!_isBuildedTable) return;
    const auto w = static_cast<float>(_itemWidth);
    const auto h = static_cast<float>(_itemHeight);
    const auto columns = static_cast<float>(_columns.size());
    const auto rows = static_cast<float>(_datas.size());
    const Vector2 rowSize{columns * w, h};

    for (const Ptr<LayoutElement>& e : _layoutList) {
        if (!e) continue;
        e->minWidth = w;
        e->minHeight = h;
    }
    if (GameObject* header = _columnRowObject.get()) header->transform().size = rowSize;
    for (const Ptr<GameObject>& row : _rowObjectList)
        if (row) row->transform().size = rowSize;

    // The cells' own parts are not under a layout group: they are sized here.
    const float blank = static_cast<float>(COLUMN_BLANK_DIST);
    for (const Ptr<Image>& bg : _columnBgList) {
        if (!bg) continue;
        Transform& t = bg->gameObject().transform();
        // A cell smaller than the blank distance gets a background of size zero rather than a
        // negative one.
        t.size = {std::max(0.0f, w - blank), std::max(0.0f, h - blank)};
        t.localPosition = {0, 0, t.localPosition.z};
    }
    for (const Ptr<Text>& text : _textList) {
        if (!text) continue;
        Transform& t = text->gameObject().transform();
        t.size = {w, h};
        t.localPosition = {0, 0, t.localPosition.z};
    }

    GameObject* view = _scrollViewObject.get();
    GameObject* content = _contentObject.get();
    const bool viewIsTable = view == &gameObject();
    if (view) {
        // Without a scroll view the height includes one extra row for the header: 10 rows of 30
        // give 330. With one, the height is the configured scroll height and the width gains room
        // for the bar.
        view->transform().size = viewIsTable ? Vector2{columns * w, h * (rows + 1)}
                                             : Vector2{columns * w + SCROLL_BAR_WIDTH, static_cast<float>(_scrollHeight)};
    }
    if (content) {
        Transform& t = content->transform();
        t.size = {columns * w, rows * h};
        // Without a scroll view nothing else holds the column at the table's
        // top-left corner as the table grows and shrinks.
        if (viewIsTable && content->parent() == view) {
            const Vector2 outer = view->transform().size;
            t.localPosition = {-(outer.x - t.size.x) / 2, -(outer.y - t.size.y) / 2, t.localPosition.z};
        }
    }
    layoutContent();
}

// Places the cells within the header and rows first, then stacks those in the content.
// UpdateLayoutSize calls it last, after the sizes the groups work from are set.
void Table::layoutContent() {
    layoutNow(_columnRowObject.get());
    for (const Ptr<GameObject>& row : _rowObjectList) layoutNow(row.get());
    layoutNow(_contentObject.get());
}

void Table::ConfigSize(int itemWidth, int itemHeight, int scrollHeight) {
    // -1 means keep the current value and passes silently; other negatives are logged and refused,
    // and zero is accepted. ConfigSize(120, -1, -5) sets the width, leaves the height and logs the
    // scroll height.
    auto take = [this](int value, int& field, const char* what) {
        if (value == -1) return;
        if (value < 0) {
            Log::warning("Table '" + gameObject().name() + "': " + what + " " + std::to_string(value) +
                         " refused, it stays " + std::to_string(field));
            return;
        }
        field = value;
    };
    take(itemWidth, _itemWidth, "cell width");
    take(itemHeight, _itemHeight, "cell height");
    take(scrollHeight, _scrollHeight, "scroll height");
    UpdateLayoutSize();
}

void Table::ConfigColomnColor(Color columnBgColor, Color columnSequenceColor, Color columnReverseColor) {
    _columnBgColor = columnBgColor;
    _columnSequenceColor = columnSequenceColor;
    _columnReverseColor = columnReverseColor;
    if (_isBuildedTable) paintColumns();
}

void Table::ConfigSelectColor(Color rowSelectColor) {
    _rowSelectColor = rowSelectColor;
    if (_isBuildedTable) paintRows();
}

void Table::paintColumns() {
    for (std::size_t c = 0; c < _columnBgList.size(); ++c) {
        Image* bg = _columnBgList[c].get();
        if (!bg) continue;
        // With no sort active the index is -1, which matches no column, so all headers get the
        // plain background.
        if (static_cast<int>(c) == _currentSortIndex)
            bg->color = _isSortSequence ? _columnSequenceColor : _columnReverseColor;
        else
            bg->color = _columnBgColor;
    }
}

void Table::paintRows() {
    for (std::size_t r = 0; r < _rowBgList.size(); ++r) {
        Image* bg = _rowBgList[r].get();
        if (!bg) continue;
        // Position r in the background list is data row r, so the highlight travels with its row
        // when a sort moves it.
        const bool selected =
            std::find(_selectIndexList.begin(), _selectIndexList.end(), static_cast<int>(r)) != _selectIndexList.end();
        bg->color = selected ? _rowSelectColor : _rowBgColor;
    }
}

// Expects order to hold each data row index once; the values index the row list without a range
// check. Only the content group is laid out again, since moving a row does not change its inside.
void Table::placeRows(const std::vector<int>& order) {
    // Each row in turn to the end leaves them in order behind the header.
    for (int r : order)
        if (GameObject* row = _rowObjectList[static_cast<std::size_t>(r)].get()) row->setAsLastSibling();
    layoutNow(_contentObject.get());
}

// Sorts by one column, flipping the direction when the same column is asked for again. Column 2
// twice gives ascending, then descending; column 0 after that starts ascending. An invalid column
// or an empty table changes nothing.
void Table::SortByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(_columns.size()) || _datas.empty()) return;
    const auto column = static_cast<std::size_t>(index);
    // The first row can speak for the whole column because CheckInputData demanded one type per
    // column.
    if (!_datas.front()[column].isComparable()) return;

    if (index == _currentSortIndex) {
        _isSortSequence = !_isSortSequence;
    } else {
        _currentSortIndex = index;
        _isSortSequence = true;
    }
    paintColumns();

    _sortItems.clear();
    // Pairs each value with its data index, starting from data order each time. Values 7, 3, 5
    // sort ascending to 3, 5, 7 and yield the order 1, 2, 0.
    for (std::size_t r = 0; r < _datas.size(); ++r) _sortItems.push_back({static_cast<int>(r), _datas[r][column]});
    SortItem::sort(_sortItems, _isSortSequence);
    std::vector<int> order;
    for (const SortItem& s : _sortItems) order.push_back(s.index);
    placeRows(order);
}

void Table::RevertSort() {
    _currentSortIndex = -1;
    _isSortSequence = true;
    paintColumns();
    std::vector<int> order(_rowObjectList.size());
    // The row list itself is never reordered, so counting 0, 1, 2 upwards brings the data order
    // back.
    std::iota(order.begin(), order.end(), 0);
    placeRows(order);
}

// Toggles one row by data index, whatever its place on screen, and ignores an index outside the
// data.
void Table::SelectByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(_datas.size())) return;
    auto it = std::find(_selectIndexList.begin(), _selectIndexList.end(), index);
    if (it == _selectIndexList.end()) {
        // In radio mode a new choice replaces the old one: with row 1 selected, choosing 3 leaves
        // just 3. Choosing 3 again takes the other branch and leaves nothing selected.
        if (_isIsRadioSelect) _selectIndexList.clear();
        _selectIndexList.push_back(index);
    } else {
        _selectIndexList.erase(it);
    }
    paintRows();
}

void Table::RevertSelect() {
    _selectIndexList.clear();
    paintRows();
}

// A real change of the setting returns the rows to data order; setting the same value again keeps
// the current sort.
void Table::setUseSort(bool value) {
    if (value == _useSort) return;
    _useSort = value;
    RevertSort();
}

void Table::setUseSelect(bool value) {
    if (value == _useSelect) return;
    _useSelect = value;
    RevertSelect();
}

// Changing the mode clears the selection, so several rows chosen in multiple mode cannot carry
// over into radio mode.
void Table::setIsRadioSelect(bool value) {
    if (value == _isIsRadioSelect) return;
    _isIsRadioSelect = value;
    RevertSelect();
}

void Table::ConfigRowColor(Color rowBgColor, Color textColor, Color hoverTint) {
    _rowBgColor = rowBgColor;
    _textColor = textColor;
    _rowColorBlock.highlightedColor = hoverTint;
    _columnColorBlock.highlightedColor = hoverTint;
    if (!_isBuildedTable) return;
    // Covers header titles as well as row values, since addText puts both in the same list.
    for (const Ptr<Text>& t : _textList)
        if (t) t->color = *_textColor;
    paintRows();
}

void Table::setTextFont(std::string font) {
    _textFont = std::move(font);
    if (!_isBuildedTable) return;
    for (const Ptr<Text>& t : _textList) {
        if (!t) continue;
        t->font = _textFont;
        t->fontSize = kFontSize;
    }
}

// The switch gates taps only; a direct call to SortByIndex sorts even while it is off. OnClickRow
// treats selection the same way.
void Table::OnClickColumn(int index) {
    if (_useSort) SortByIndex(index);
}

void Table::OnClickRow(int index) {
    if (_useSelect) SelectByIndex(index);
}

}  // namespace vantor
