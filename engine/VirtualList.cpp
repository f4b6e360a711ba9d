#include "engine/VirtualList.h"

#include "engine/Log.h"
#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantor {

void VirtualList::awake() { listen(); }

void VirtualList::onDestroy() {
    if (ScrollRect* s = listened_.get()) s->onValueChanged.removeListener(listenerId_);
    listened_ = nullptr;
}

ScrollRect* VirtualList::scrollRect() {
    if (!scroll) scroll = gameObject().getComponentInParent<ScrollRect>();
    return scroll.get();
}

void VirtualList::listen() {
    ScrollRect* s = scrollRect();
    if (!s || s == listened_.get()) return;
    if (ScrollRect* old = listened_.get()) old->onValueChanged.removeListener(listenerId_);
    listened_ = s;
    listenerId_ = s->onValueChanged.addListener([self = Ptr<VirtualList>(this)](Vector2) {
        if (self) self->place();
    });
}

float VirtualList::rowTop(int index) const { return padding.top + static_cast<float>(index) * (rowHeight + spacing); }

float VirtualList::contentHeight(int count) const {
    const float rows = count > 0 ? rowTop(count - 1) + rowHeight : padding.top;
    return std::max(minHeight, rows + padding.bottom);
}

void VirtualList::setCount(int count) {
    count_ = std::max(0, count);
    Transform& t = transform();
    const float before = t.size.y;
    const float after = contentHeight(count_);
    // Grow or shrink downwards: the top edge stays where the reader sees it.
    t.localPosition.y += (after - before) * t.localScale.y / 2;
    t.size.y = after;
    // Back into the scroll view's range at once, so the rows filled now are
    // the ones shown.
    if (ScrollRect* s = scrollRect()) s->scroll({0, 0});
    refresh();
}

void VirtualList::refresh() {
    for (Slot& s : rows_) s.index = -1;
    place();
}

GameObject* VirtualList::rowFor(int index) const {
    for (const Slot& s : rows_)
        if (s.index == index && index >= 0) return s.object.get();
    return nullptr;
}

void VirtualList::lateUpdate() { place(); }

void VirtualList::place() {
    listen();
    // Rows made by a template that went away (destroyed by someone else) are forgotten.
    std::erase_if(rows_, [](const Slot& s) { return !s.object; });

    const Transform& t = transform();
    const Rect content = t.worldRect();
    const float scale = t.size.y > 0 && content.height > 0 ? content.height / t.size.y : 1;
    ScrollRect* s = scrollRect();
    const Rect view = s ? s->viewRect() : content;  // no scroll view: every row is in view

    // The rows overlapping the view, in content units from the content's top.
    const float top = (view.y - content.y) / scale;
    const float bottom = top + view.height / scale;
    const float pitch = rowHeight + spacing;
    int first = 0;
    int last = -1;
    if (count_ > 0 && pitch > 0 && rowHeight > 0 && view.height > 0) {
        first = std::max(0, static_cast<int>(std::floor((top - padding.top - rowHeight) / pitch)) + 1);
        last = std::min(count_ - 1, static_cast<int>(std::ceil((bottom - padding.top) / pitch)) - 1);
    }
    first_ = first;
    last_ = last;

    // Free the rows that left the view, then give each row now in view the
    // object that already shows it, a free one, or a new one.
    for (Slot& slot : rows_)
        if (slot.index < first || slot.index > last) slot.index = -1;
    for (int i = first; i <= last; ++i) {
        if (rowFor(i)) continue;
        Slot* slot = nullptr;
        for (Slot& candidate : rows_)
            if (candidate.index < 0) {
                slot = &candidate;
                break;
            }
        if (!slot) {
            std::unique_ptr<GameObject> made = rowTemplate ? rowTemplate() : nullptr;
            if (!made) {
                Log::error("VirtualList: no row template for " + gameObject().name());
                break;
            }
            GameObject* row = gameObject().addChild(std::move(made));
            rows_.push_back({row, -1});
            slot = &rows_.back();
        }
        slot->index = i;
        GameObject& row = *slot->object;
        Transform& rt = row.transform();
        rt.size.y = rowHeight;
        if (rt.size.x <= 0) rt.size.x = std::max(0.0f, t.size.x - padding.left - padding.right);
        if (!row.activeSelf()) row.setActive(true);
        if (fillRow) fillRow(row, i);
    }

    // Place the rows in view where they belong and keep them in index order;
    // hide the rest.
    int previous = -1;
    bool ordered = true;
    for (Slot& slot : rows_) {
        GameObject& row = *slot.object;
        if (slot.index < 0) {
            if (row.activeSelf()) row.setActive(false);
            continue;
        }
        row.transform().localPosition = {(padding.left - padding.right) / 2,
                                         -t.size.y / 2 + rowTop(slot.index) + rowHeight / 2,
                                         row.transform().localPosition.z};
    }
    for (int i = first; i <= last; ++i) {
        GameObject* row = rowFor(i);
        if (!row) continue;
        const int at = row->siblingIndex();
        if (at < previous) ordered = false;
        previous = at;
    }
    if (!ordered)
        for (int i = first; i <= last; ++i)
            if (GameObject* row = rowFor(i)) row->setAsLastSibling();
}

}  // namespace vantor
