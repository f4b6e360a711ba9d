#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/RectOffset.h"

#include <functional>
#include <vector>

namespace vantor {

class ScrollRect;

// A column of many rows of one height inside a scroll view that builds only
// the rows in view. It sits on the scroll view's content and sizes it to hold
// every row, so scrolling, its ends and the scroll position are those of the
// whole list; the few row objects it makes from rowTemplate are placed where
// their rows belong and filled again (fillRow) as the list scrolls. A list
// of thousands of rows thus costs what one screenful does.
//
// The content's other children are left alone; the rows are kept in index
// order among the content's children, rows not needed are made inactive.
class VirtualList : public Component {
public:
    Template rowTemplate;                                 // makes one empty row
    std::function<void(GameObject& row, int index)> fillRow;  // index from 0
    float rowHeight = 50;
    float spacing = 0;
    RectOffset padding;
    float minHeight = 0;  // the content is never shorter (a backdrop that fills the view)
    // The scroll view moving this object; found among the parents when unset.
    Ptr<ScrollRect> scroll;

    // Shows `count` rows (from index 0), keeping the content's top edge where
    // it is, and fills the rows in view again.
    void setCount(int count);
    int count() const { return count_; }
    // Fills the rows in view again (their data changed).
    void refresh();
    // Brings the rows in view up to date with the content's position now;
    // runs by itself after a scroll and each late update.
    void place();

    // The first and last index in view (last < first when nothing is).
    int firstInView() const { return first_; }
    int lastInView() const { return last_; }
    // The row object showing `index`, or null when that row is not in view.
    GameObject* rowFor(int index) const;
    // Row objects made so far, in view or not.
    std::size_t builtRows() const { return rows_.size(); }
    // Where row `index` starts, from the content's top edge (content units).
    float rowTop(int index) const;
    // The content's height for `count` rows.
    float contentHeight(int count) const;

protected:
    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    struct Slot {
        Ptr<GameObject> object;
        int index = -1;  // the row it shows, -1 none
    };
    ScrollRect* scrollRect();
    void listen();

    int count_ = 0;
    int first_ = 0;
    int last_ = -1;
    std::vector<Slot> rows_;
    Ptr<ScrollRect> listened_;
    int listenerId_ = 0;
};

}  // namespace vantor
