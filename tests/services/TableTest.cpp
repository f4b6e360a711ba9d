/*
 * Builds tables on a headless engine, taps their headers and rows by object path, and checks what
 * the table reports against what its objects show. The fixture assembles the objects a table
 * needs, and addTable hands them to the engine, fills the table and runs a frame, leaving table_
 * pointing at it for the other helpers. Row numbers in taps and selections are positions in the
 * data, while shownRows gives the order on screen, so sorting can be told apart from changing the
 * data. A test that builds several tables in a loop destroys one before adding the next, because
 * taps find cells by name.
 */
#include "services/Table.h"

#include "engine/GameObject.h"
#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "services/SortItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

using Rows = std::vector<Table::Row>;
const Color kBlue = Color(0, 0, 1, 1);

// Row names are their first values: "2", "1", "3" in data order, and the
// second column orders them 1 (10), 3 (20), 2 (30).
const Rows kNumbers = {{2, 30}, {1, 10}, {3, 20}};
const std::vector<std::string> kColumns = {"Round", "Score"};

// Helpers that read the table go through table_ without a null check, so addTable, or an
// assignment as in the last test, has to come first.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override { Log::addSink(log_); }
    // Log keeps its sinks outside the fixture, so without this the sink of a finished test would
    // go on collecting the messages of later ones.
    void TearDown() override { Log::removeSink(log_); }

    // The objects a screen gives a table: the table, perhaps a scroll view,
    // and the column its rows go in.
    static std::unique_ptr<GameObject> makeTableObject(bool withScrollView) {
        auto root = GameObject::create("Table");
        root->transform().localPosition = {640, 360, 0};
        // The content column goes under whatever this points at: the table itself, or the scroll
        // view once one has been added. The objects belong to root, and this pointer merely
        // borrows them.
        GameObject* parent = root.get();
        if (withScrollView) {
            parent = root->addChild(GameObject::create("scroll"));
            parent->addComponent<ScrollRect>()->horizontal = false;
        }
        parent->addChild(GameObject::create("content"))->addComponent<VerticalLayoutGroup>();
        // Added last, so the scroll view and the content object are already in place when the
        // table component is attached.
        root->addComponent<Table>();
        return root;
    }

    // Leaves a built table that has been through one frame. table_ is overwritten on each call, so
    // an earlier table is no longer reachable through the fixture.
    Table* addTable(bool withScrollView = false, const Rows& rows = kNumbers) {
        GameObject* root = driver_.engine().addRoot(makeTableObject(withScrollView));
        table_ = root->getComponent<Table>();
        table_->InitDataTable(rows, kColumns);
        // Sizes and positions are read after a frame, when the layout group has had the chance to
        // place the new rows.
        driver_.step();
        return table_;
    }

    GameObject* content() const { return table_->contentObject(); }

    // The rows as shown, top to bottom, by name.
    std::vector<std::string> shownRows() const {
        std::vector<std::string> names;
        const auto& children = content()->children();
        // Starts at 1 because child 0 is the header row. This reads the order of the children and
        // not their positions, which is why expectStackedAsListed exists beside it.
        for (std::size_t i = 1; i < children.size(); ++i)
            if (children[i]->activeSelf()) names.push_back(children[i]->name());
        return names;
    }

    // Laid out top to bottom as well, not only listed so.
    void expectStackedAsListed() const {
        // Minus infinity lets the first active child, the header, pass at whatever height the
        // table sits.
        float lastY = -std::numeric_limits<float>::infinity();
        for (const auto& child : content()->children()) {
            if (!child->activeSelf()) continue;
            const float y = child->transform().worldRect().y;
            // World y grows downwards here, so a later child must have a strictly larger y. Two
            // rows left on the same spot fail as well.
            EXPECT_GT(y, lastY) << child->name();
            lastY = y;
        }
    }

    // Walks up the parents and puts each name in front. The first header cell of a table without a
    // scroll view gives "Table/content/columnRow/column0".
    static std::string pathOf(const GameObject* o) {
        std::string path = o->name();
        for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
        return path;
    }

    // Goes from the column's background up to its cell and back down by path, since the name "bg"
    // is shared by the header cells and would not pick out one column. A column outside the list
    // makes at() throw, and a refused click returns false.
    bool tapHeader(int column) {
        return driver_.click(pathOf(table_->columnBgList().at(static_cast<std::size_t>(column))->gameObject().parent()) +
                             "/bg");
    }
    // Takes the row's position in the data, counted from 0, while cell names count from 1:
    // tapRow(2) clicks "item3_1". After a sort it still hits the same data row, wherever that row
    // is shown.
    bool tapRow(int row) { return driver_.click("item" + std::to_string(row + 1) + "_1"); }

    std::vector<Color> headerColors() const {
        std::vector<Color> out;
        for (const auto& bg : table_->columnBgList()) out.push_back(bg->color);
        return out;
    }
    std::vector<Color> rowColors() const {
        std::vector<Color> out;
        for (const auto& bg : table_->rowBgList()) out.push_back(bg->color);
        return out;
    }

    // Matches the whole message, not a part of it, and at error level alone. Entries pile up in
    // the sink, so a test that checks several errors clears it in between.
    bool loggedError(const std::string& line) const {
        for (const auto& e : log_->entries())
            if (e.level == LogLevel::Error && e.message == line) return true;
        return false;
    }

    HeadlessDriver driver_;
    // Borrowed from the engine, which owns the objects. It dangles once the table is destroyed,
    // until addTable sets it again.
    Table* table_ = nullptr;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

// Checks a fresh table cell by cell: header first, then the rows in data order, nothing coloured,
// sorted or selected.
TEST_F(TableTest, BuildsTheHeaderAndOneRowPerDataRow) {
    addTable();
    GameObject* header = table_->columnRowObject();
    // An ASSERT, because the lines below dereference the header.
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(content()->child(0), header);
    EXPECT_EQ(header->name(), "columnRow");
    ASSERT_EQ(header->childCount(), 2u);
    for (int c = 0; c < 2; ++c) {
        GameObject* cell = header->child(static_cast<std::size_t>(c));
        EXPECT_EQ(cell->name(), "column" + std::to_string(c));
        EXPECT_NE(cell->findChild("bg"), nullptr);
        EXPECT_EQ(cell->findChild("text")->getComponent<Text>()->text, kColumns[static_cast<std::size_t>(c)]);
    }

    EXPECT_EQ(shownRows(), (std::vector<std::string>{"2", "1", "3"}));
    // The expected cells are texts in data order, though the data holds numbers, so this also
    // covers the conversion for display.
    const char* cells[3][2] = {{"2", "30"}, {"1", "10"}, {"3", "20"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            // Both parts of the name count from 1, so r = 1, c = 0 is "item2_1", which shows "1".
            // Header cells count from 0 instead.
            const std::string name = "item" + std::to_string(r + 1) + "_" + std::to_string(c + 1);
            GameObject* cell = table_->rowObjectList()[static_cast<std::size_t>(r)]->findChild(name);
            ASSERT_NE(cell, nullptr) << name;
            const Text* text = cell->findChild("text")->getComponent<Text>();
            EXPECT_EQ(text->text, cells[r][c]) << name;
            EXPECT_EQ(text->fontSize, 28);
            EXPECT_EQ(text->alignment, TextAlignment::MiddleCenter);
            EXPECT_FALSE(text->raycastTarget) << "a tap on a cell belongs to its row";
        }
    EXPECT_EQ(headerColors(), std::vector<Color>(2, Table::kGrey));
    EXPECT_EQ(rowColors(), std::vector<Color>(3, Table::kGrey));
    EXPECT_TRUE(table_->isBuildedTable());
    // -1 stands for no sorted column, as 0 is a real one.
    EXPECT_EQ(table_->currentSortIndex(), -1);
}

// Compares the sizes of the view, content, rows, cells and header backgrounds with worked values,
// for the default cell size and after ConfigSize.
TEST_F(TableTest, SizesFollowTheCellSizeWithAndWithoutAScrollView) {
    struct Case {
        const char* name;
        bool scrollView;
        int width, height, scrollHeight;  // for ConfigSize after the build; 0: not called
        // With three data rows the content is 3 row heights and the view 4, since it also holds
        // the header: 150 and 200 at a height of 50. A scroll view is 30 wider than a row, 780
        // against 750, and a header background is 6 smaller than its cell both ways, 369 x 44 in
        // 375 x 50.
        Vector2 view, row, headerBg, content;
    };
    // Width is per column, so 100 makes a row of 200 and a scroll view of 230. A -1 keeps the
    // width in the third case and leaves the view height to follow the rows there, 4 x 80 = 320,
    // while the last case fixes it at 300.
    const Case cases[] = {
        {"defaults, the table is the view", false, 0, 0, 0, {750, 200}, {750, 50}, {369, 44}, {750, 150}},
        {"defaults, in a scroll view", true, 0, 0, 0, {780, 200}, {750, 50}, {369, 44}, {750, 150}},
        {"taller cells, width kept", false, -1, 80, -1, {750, 320}, {750, 80}, {369, 74}, {750, 240}},
        {"all three set, in a scroll view", true, 100, 40, 300, {230, 300}, {200, 40}, {94, 34}, {200, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addTable(c.scrollView);
        if (c.width != 0) table_->ConfigSize(c.width, c.height, c.scrollHeight);
        driver_.step();

        GameObject* view = table_->scrollViewObject();
        // Without a scroll view the table's own object takes that part.
        EXPECT_EQ(view == &table_->gameObject(), !c.scrollView);
        EXPECT_EQ(view->transform().size, c.view);
        EXPECT_EQ(content()->transform().size, c.content);
        EXPECT_EQ(table_->columnRowObject()->transform().size, c.row);
        for (const auto& row : table_->rowObjectList()) EXPECT_EQ(row->transform().size, c.row);
        for (const auto& bg : table_->columnBgList()) EXPECT_EQ(bg->gameObject().transform().size, c.headerBg);
        // Two columns share the row evenly: 750 / 2 = 375 by default.
        const Vector2 cell{c.row.x / 2, c.row.y};
        for (const auto& text : table_->textList()) {
            EXPECT_EQ(text->gameObject().parent()->transform().size, cell);
            EXPECT_EQ(text->gameObject().transform().size, cell);
        }
        // The minimum sizes must change together with the cells, as a layout group works from what
        // its layout elements ask for.
        for (auto* e : table_->gameObject().getComponentsInChildren<LayoutElement>()) {
            EXPECT_EQ(e->minWidth, cell.x);
            EXPECT_EQ(e->minHeight, cell.y);
        }
        expectStackedAsListed();
        if (!c.scrollView) {
            // Header and rows fill the table from its top to its bottom edge.
            const Rect table = view->transform().worldRect();
            EXPECT_FLOAT_EQ(table_->columnRowObject()->transform().worldRect().y, table.y);
            const Rect last = table_->rowObjectList().back()->transform().worldRect();
            // Four stacked rows of 50 end exactly at the bottom of a 200 high table, so a gap or
            // an overlap between them would show here.
            EXPECT_FLOAT_EQ(last.y + last.height, table.y + table.height);
        }
        // Taps and paths go by name, and the next table uses the same names. The frame after it
        // lets the engine finish the removal.
        driver_.engine().destroy(&table_->gameObject());
        driver_.step();
    }
}

// The steps run on one table, so each starts from the sort the one before left behind.
TEST_F(TableTest, HeaderTapsSortAscendingThenDescending) {
    addTable();
    struct Step {
        int tap;
        int sortIndex;
        bool ascending;
        std::vector<Color> headers;
        std::vector<std::string> rows;
    };
    // The second column holds 30, 10, 20 for rows "2", "1", "3", so ascending gives "1", "3", "2".
    // A repeated tap turns the direction round, and a tap on another column starts ascending
    // again, also on column 1, which had been descending when it was left.
    const Step steps[] = {
        {1, 1, true, {Table::kGrey, Table::kGreen}, {"1", "3", "2"}},
        {1, 1, false, {Table::kGrey, Table::kRed}, {"2", "3", "1"}},
        {0, 0, true, {Table::kGreen, Table::kGrey}, {"1", "2", "3"}},
        {0, 0, false, {Table::kRed, Table::kGrey}, {"3", "2", "1"}},
        {1, 1, true, {Table::kGrey, Table::kGreen}, {"1", "3", "2"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "tap on header " << s.tap << " to " << s.rows[0]);
        ASSERT_TRUE(tapHeader(s.tap));
        driver_.step();
        EXPECT_EQ(table_->currentSortIndex(), s.sortIndex);
        EXPECT_EQ(table_->isSortSequence(), s.ascending);
        EXPECT_EQ(headerColors(), s.headers);
        EXPECT_EQ(shownRows(), s.rows);
        expectStackedAsListed();
    }
    EXPECT_EQ(table_->datas(), kNumbers) << "sorting moves rows on screen, never the data";

    // New header colours repaint at once, keeping which column is sorted how.
    table_->ConfigColomnColor(Color::black(), kBlue, Color::white());
    // The colours are passed as unsorted, ascending, descending. The last step left column 1
    // ascending, so it turns blue and column 0 black.
    EXPECT_EQ(headerColors(), (std::vector<Color>{Color::black(), kBlue}));

    // No frame is run before the checks: the rows must be back in data order when the call
    // returns, and the headers take the configured black, not the default grey.
    table_->RevertSort();
    EXPECT_EQ(table_->currentSortIndex(), -1);
    EXPECT_EQ(headerColors(), std::vector<Color>(2, Color::black()));
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"2", "1", "3"}));
}

TEST_F(TableTest, SortingIgnoresColumnsItCannotOrder) {
    // The second column holds empty values, which have nothing to be ordered by.
    addTable(false, {{"a", TableValue()}, {"b", TableValue()}});
    // Below the range, just past the two columns, and the empty column. None of them may leave a
    // sort index, a colour or a new row order behind.
    for (int index : {-1, 2, 1}) {
        SCOPED_TRACE(index);
        table_->SortByIndex(index);
        EXPECT_EQ(table_->currentSortIndex(), -1);
        EXPECT_EQ(headerColors(), std::vector<Color>(2, Table::kGrey));
        EXPECT_EQ(shownRows(), (std::vector<std::string>{"a", "b"}));
    }
    table_->SortByIndex(0);
    EXPECT_EQ(table_->currentSortIndex(), 0) << "the text column still sorts";

    // Nothing built yet: nothing to sort or select.
    auto unbuilt = makeTableObject(false);
    Table* empty = unbuilt->getComponent<Table>();
    // This table has objects but no data and never joins the engine, so both calls have to return
    // before they look up a column or a row.
    empty->SortByIndex(0);
    empty->SelectByIndex(0);
    EXPECT_EQ(empty->currentSortIndex(), -1);
    EXPECT_TRUE(empty->GetSelectResult().empty());
}

// Works on SortItem directly, without a table. The expected order lists the starting positions of
// the values after the sort.
TEST_F(TableTest, SortItemsOrderEachKindOfValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<TableValue> values;
        bool ascending;
        std::vector<int> order;
    };
    // -3, 10, 2, 0 become -3, 0, 2, 10, which is positions 0, 3, 2, 1. Capitals come before small
    // letters, so "Apple" precedes "apple". NaN compares false with every number, so it needs a
    // fixed place for the order to be consistent: it counts as the smallest.
    const Case cases[] = {
        {"whole numbers", {-3, 10, 2, 0}, true, {0, 3, 2, 1}},
        {"whole numbers, descending", {-3, 10, 2, 0}, false, {1, 2, 3, 0}},
        {"texts by their characters", {"pear", "Apple", "apple", "fig"}, true, {1, 2, 3, 0}},
        {"reals with NaN first", {2.5, nan, -1.0, 0.5}, true, {1, 2, 3, 0}},
        {"reals with NaN last when descending", {2.5, nan, -1.0, 0.5}, false, {0, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SortItem> items;
        // The index remembers where the value started, which is what lets a table move its rows
        // without touching the data.
        for (std::size_t i = 0; i < c.values.size(); ++i) items.push_back({static_cast<int>(i), c.values[i]});
        SortItem::sort(items, c.ascending);
        std::vector<int> order;
        for (const SortItem& s : items) order.push_back(s.index);
        EXPECT_EQ(order, c.order);
    }

    // Mixed kinds never come from a checked table; they count as equal and
    // the sort still ends with every item once.
    std::vector<SortItem> mixed;
    // Text, whole number and empty value take turns: "t", 39, empty, "t", 36 and so on.
    for (int i = 0; i < 40; ++i)
        mixed.push_back({i, i % 3 == 0 ? TableValue("t") : (i % 3 == 1 ? TableValue(40 - i) : TableValue())});
    SortItem::sort(mixed, true);
    std::vector<bool> seen(40, false);
    for (const SortItem& s : mixed) seen.at(static_cast<std::size_t>(s.index)) = true;
    // Forty items with indexes 0 to 39: if one appeared twice, another would be missing and its
    // flag would stay false.
    EXPECT_EQ(seen, std::vector<bool>(40, true));
}

TEST_F(TableTest, CellsShowTheirValuesAsText) {
    struct Case {
        TableValue value;
        const char* shown;
    };
    // 0.1 has no exact binary form, so printing it with full precision would add stray digits. An
    // empty value shows as an empty text.
    const Case cases[] = {{42, "42"}, {-7LL, "-7"}, {2.5, "2.5"}, {0.1, "0.1"}, {"Ann", "Ann"}, {TableValue(), ""}};
    for (const Case& c : cases) EXPECT_EQ(c.value.toString(), c.shown);
}

// Checks the reported selection and the row colours together after a series of taps, then
// recolours the table while the selection stands.
TEST_F(TableTest, RowTapsSelectSeveralOrOneInRadioMode) {
    struct Case {
        const char* name;
        bool radio;
        std::vector<int> taps;
        std::vector<int> selected;
    };
    // Selected rows are listed in the order they were tapped, not by position: taps on 2 and 0
    // report 2, 0.
    const Case cases[] = {
        {"radio: the later row replaces the earlier", true, {0, 2}, {2}},
        {"radio: a second tap empties the selection", true, {0, 2, 2}, {}},
        {"several rows, in the order tapped", false, {2, 0}, {2, 0}},
        {"several rows: a second tap drops only that row", false, {0, 2, 0}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addTable();
        table_->setIsRadioSelect(c.radio);
        for (int r : c.taps) ASSERT_TRUE(tapRow(r)) << r;
        EXPECT_EQ(table_->GetSelectResult(), c.selected);
        // The expected colours are built from the selection: grey throughout, then green for the
        // selected rows.
        std::vector<Color> expected(3, Table::kGrey);
        for (int r : c.selected) expected[static_cast<std::size_t>(r)] = Table::kGreen;
        EXPECT_EQ(rowColors(), expected);

        table_->ConfigSelectColor(kBlue);
        for (int r : c.selected) expected[static_cast<std::size_t>(r)] = kBlue;
        EXPECT_EQ(rowColors(), expected);

        // A screen's own row and text colours: unselected rows take the row
        // colour, the selection keeps its own, every cell text the new colour.
        const Color row(1, 1, 1, 0.1f), ink(0.9f, 0.9f, 0.9f, 1);
        table_->ConfigRowColor(row, ink, Color::white());
        // Rows still grey in the expected list are the unselected ones. Selected rows are blue by
        // now and stay so.
        for (Color& e : expected)
            if (e == Table::kGrey) e = row;
        EXPECT_EQ(rowColors(), expected);
        for (const auto& t : table_->textList()) EXPECT_EQ(t->color, ink);
        driver_.engine().destroy(&table_->gameObject());
        driver_.step();
    }
}

// A selection names a data row, so it must survive the row being moved to another place on screen.
TEST_F(TableTest, SelectionFollowsTheRowWhenSorted) {
    addTable();
    ASSERT_TRUE(tapRow(1));  // row "1", with 10
    ASSERT_TRUE(tapHeader(1));
    // The second tap makes the sort descending, 30, 20, 10, which moves the selected row from the
    // middle to the bottom.
    ASSERT_TRUE(tapHeader(1));
    driver_.step();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(table_->GetSelectResult(), (std::vector<int>{1}));
    // rowObjectList stays in data order after a sort, so index 1 is still row "1", although it is
    // shown last.
    EXPECT_EQ(table_->rowObjectList()[1]->getComponent<Image>()->color, Table::kGreen);
    ASSERT_TRUE(tapRow(0));  // the data row "2", now on top
    EXPECT_EQ(table_->GetSelectResult(), (std::vector<int>{1, 0}));
}

// A refused call must leave the data, the rows, the sort and the selection of the table already
// shown untouched.
TEST_F(TableTest, BadDataIsRefusedAndTheEarlierTableStays) {
    struct Case {
        const char* name;
        Rows datas;
        std::vector<std::string> columns;
        std::string error;
    };
    // The length error ends with the number of the first bad row: rows 1 and 2 are both wrong, and
    // 1 is named. A type error gives row and column of the two cells that differ, so [1,1], [2,1]
    // is 4 above "six". Whole numbers and reals count as different kinds, even 1 above 2.5.
    const Case cases[] = {
        {"no rows", {}, kColumns, "empty data"},
        {"no columns", {{1}}, {}, "empty data"},
        {"a row of three under two columns", {{1, 2}, {3, 4, 5}, {6}}, kColumns,
         "Row data length and column data length do not match.1"},
        {"a number above a text", {{1, 2}, {3, 4}, {5, "six"}}, kColumns, "Data type mismatch:[1,1], [2,1]"},
        {"a whole number above a real", {{1, 2}, {2.5, 4}}, kColumns, "Data type mismatch:[0,0], [1,0]"},
    };
    addTable();
    // A sort and a selection are set up first, so that losing either one would be noticed below.
    ASSERT_TRUE(tapHeader(1));
    ASSERT_TRUE(tapRow(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count below is the errors of this call alone.
        log_->clear();
        table_->InitDataTable(c.datas, c.columns);
        driver_.step();
        EXPECT_TRUE(loggedError(c.error));
        EXPECT_EQ(log_->count(LogLevel::Error, ""), 1u);
        EXPECT_EQ(table_->datas(), kNumbers);
        // The header and the three earlier rows, with nothing added by the refused data.
        EXPECT_EQ(content()->childCount(), 4u);
        EXPECT_EQ(shownRows(), (std::vector<std::string>{"1", "3", "2"}));
        EXPECT_EQ(headerColors(), (std::vector<Color>{Table::kGrey, Table::kGreen}));
        EXPECT_EQ(table_->GetSelectResult(), (std::vector<int>{2}));
    }
}

// Turning sorting off also undoes the sort in place, and turning it on again does not bring that
// sort back.
TEST_F(TableTest, SwitchingSortingOffRestoresTheDataOrderAndGreyHeaders) {
    addTable();
    ASSERT_TRUE(tapHeader(1));
    ASSERT_TRUE(tapHeader(1));
    ASSERT_EQ(shownRows(), (std::vector<std::string>{"2", "3", "1"}));

    table_->setUseSort(false);
    driver_.step();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_EQ(headerColors(), std::vector<Color>(2, Table::kGrey));
    EXPECT_EQ(table_->currentSortIndex(), -1);
    expectStackedAsListed();

    EXPECT_TRUE(tapHeader(0)) << "the header still takes the tap";
    EXPECT_EQ(table_->currentSortIndex(), -1) << "but does not sort";
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"2", "1", "3"}));

    table_->setUseSort(true);
    // Column 1 was descending when sorting was switched off. The first tap afterwards must not
    // carry that direction over.
    ASSERT_TRUE(tapHeader(0));
    EXPECT_EQ(table_->currentSortIndex(), 0);
    EXPECT_TRUE(table_->isSortSequence()) << "a fresh start, ascending";
}

// Three ways to empty a selection of two rows. The tap that follows shows whether rows can still
// be selected.
TEST_F(TableTest, ChangingHowRowsAreSelectedEmptiesTheSelection) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*change)(Table&);
        bool tapsSelect;  // afterwards
    };
    const Case cases[] = {
        {"selection off", [](Table& t) { t.setUseSelect(false); }, false},
        {"radio mode on", [](Table& t) { t.setIsRadioSelect(true); }, true},
        {"reverted", [](Table& t) { t.RevertSelect(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addTable();
        ASSERT_TRUE(tapRow(0));
        ASSERT_TRUE(tapRow(1));
        c.change(*table_);
        EXPECT_TRUE(table_->GetSelectResult().empty());
        EXPECT_EQ(rowColors(), std::vector<Color>(3, Table::kGrey));
        // The tap has to land even with selection off. What differs is whether it selects the row.
        ASSERT_TRUE(tapRow(2));
        EXPECT_EQ(table_->GetSelectResult(), c.tapsSelect ? std::vector<int>{2} : std::vector<int>{});
        driver_.engine().destroy(&table_->gameObject());
        driver_.step();
    }

    // Setting a property to the value it has keeps the selection.
    addTable();
    ASSERT_TRUE(tapRow(0));
    // Both are the values a new table starts with, so neither call changes a thing, and neither
    // may take the path that empties the selection.
    table_->setUseSelect(true);
    table_->setIsRadioSelect(false);
    EXPECT_EQ(table_->GetSelectResult(), (std::vector<int>{0}));
}

// A second InitDataTable on a live table must drop the rows, sort and selection of the first and
// size the table for its new row count.
TEST_F(TableTest, NewDataReplacesTheEarlierTable) {
    addTable();
    ASSERT_TRUE(tapHeader(1));
    ASSERT_TRUE(tapRow(0));

    table_->InitDataTable({{"x", 1}, {"y", 2}}, kColumns);
    // Checked before a frame runs. The new data has two rows, so an "item3_1" that can be clicked
    // would be one of the old table.
    EXPECT_FALSE(driver_.clickable("item3_1")) << "the old rows leave the screen at once";
    driver_.step();
    // Header and two rows. Counted after the frame, when the old objects are gone from the child
    // list as well.
    EXPECT_EQ(content()->childCount(), 3u);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(table_->currentSortIndex(), -1);
    EXPECT_EQ(headerColors(), std::vector<Color>(2, Table::kGrey));
    EXPECT_TRUE(table_->GetSelectResult().empty());
    EXPECT_EQ(rowColors(), std::vector<Color>(2, Table::kGrey));
    EXPECT_EQ(table_->columnRowObject()->transform().size, (Vector2{750, 50}));
    // One header and two rows of 50, down from 200 with three rows.
    EXPECT_EQ(table_->scrollViewObject()->transform().size, (Vector2{750, 150}));
    // Both tables had an "item2_1", and the tap has to reach the new one.
    ASSERT_TRUE(tapRow(1));
    EXPECT_EQ(table_->GetSelectResult(), (std::vector<int>{1}));
}

TEST_F(TableTest, ATableBuiltBeforeTheSceneWakesWorks) {
    auto root = makeTableObject(true);
    // Stays valid after the move into the engine below, since ownership changes hands while the
    // object stays where it is.
    Table* table = root->getComponent<Table>();
    // Set before there are any texts, so the build itself has to apply the font.
    table->setTextFont("DejaVuSans-Bold");
    table->InitDataTable({{5, 1}, {6, 2}, {7, 3}, {8, 4}}, kColumns);
    table->InitDataTable(kNumbers, kColumns);  // the first build is thrown away
    driver_.engine().addRoot(std::move(root));
    table_ = table;
    driver_.step();

    // Header and three rows. Remains of the four-row build would raise this.
    EXPECT_EQ(content()->childCount(), 4u);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"2", "1", "3"}));
    // makeTableObject does not connect the scroll view to its content, so the table has to do it.
    EXPECT_EQ(content()->getComponentInParent<ScrollRect>()->content.get(), content());
    for (const auto& text : table_->textList()) EXPECT_EQ(text->font, "DejaVuSans-Bold");
    ASSERT_TRUE(tapHeader(1));
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"1", "3", "2"}));

    // A new font reaches every text of the built table, at the table's size.
    for (const auto& text : table_->textList()) text->fontSize = 12;
    table_->setTextFont("DejaVuSans");
    for (const auto& text : table_->textList()) {
        EXPECT_EQ(text->font, "DejaVuSans");
        EXPECT_EQ(text->fontSize, 28);
    }
}

}  // namespace
}  // namespace vantor
