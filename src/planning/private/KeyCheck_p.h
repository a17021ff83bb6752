#pragma once
// Private to the planning library: not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_PLANNING
#error "planning/private/KeyCheck_p.h is private to its library"
#endif
// The step the key boxes of the planning windows share once a key is long
// enough: look it up, refuse it with the window's own message when it is
// stored (a new row) or missing (a stored row), and move the focus on.
#include "core/AppContext.h"
#include "db/Database.h"

#include <QLineEdit>
#include <functional>
#include <optional>

namespace planning {

enum class KeyMustBe { New, Stored };

struct KeyCheck {
    KeyMustBe want = KeyMustBe::New;
    QString refusal;                         // the window's own message
    QString title = QStringLiteral("Error"); // of the refusal
    QWidget* next = nullptr;                 // focused when the key passes
    QLineEdit* retype = nullptr;             // focused and selected when it is refused
    // Tells the user that the look-up failed; by default the driver's text.
    std::function<void(const db::Error&)> failed;
};

// What the look-up found, and whether the key may be used as the window wants.
template <class T> struct KeyChecked {
    bool passed = false;
    bool lookedUp = false; // false when the look-up itself failed
    std::optional<T> row;
    explicit operator bool() const { return passed; }
};

// `lookUp` returns std::optional<T>: the stored row, or nothing.
template <class LookUp>
auto checkKey(core::AppContext& ctx, const KeyCheck& check, LookUp&& lookUp)
    -> KeyChecked<typename std::invoke_result_t<LookUp&>::value_type> {
    KeyChecked<typename std::invoke_result_t<LookUp&>::value_type> out;
    try {
        out.row = lookUp();
    } catch (const db::Error& e) {
        if (check.failed)
            check.failed(e);
        else
            ctx.ui.message(e.message(), {}, platform::Icon::Exclamation);
        return out;
    }
    out.lookedUp = true;
    const bool stored = out.row.has_value();
    if (stored != (check.want == KeyMustBe::Stored)) {
        ctx.ui.message(check.refusal, check.title, platform::Icon::Exclamation);
        if (check.retype) {
            check.retype->setFocus();
            check.retype->selectAll();
        }
        return out;
    }
    out.passed = true;
    if (check.next) check.next->setFocus();
    return out;
}

} // namespace planning
