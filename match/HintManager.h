#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

#include <memory>

namespace vantor {

namespace ai {
class SearchTask;
}

// The "Hint" button of the table: on the person's turn it asks the search
// which card it would play in the person's seat, from the person's own view
// of the table, and lights that card up for a short while. It costs nothing
// and counts nothing.
class HintManager : public Component {
public:
    static constexpr float kShowSeconds = 2.0f;

    HintManager();
    ~HintManager() override;

    void OnClickHint();
    // The card number lit up now, 0 when none.
    int shownCard() const { return shown_; }
    bool thinking() const { return static_cast<bool>(search_); }

private:
    Routine hint();

    std::unique_ptr<ai::SearchTask> search_;
    int shown_ = 0;
    int asked_ = 0;
};

}  // namespace vantor
