#pragma once
// The guard every user action runs through: a button, a menu item, a key, a
// timer tick, a box's change handler. An error the action throws (a statement
// the database refuses, a connection that is gone) never leaves the handler:
// it becomes one message naming what the user was doing, shown over the
// action's window, and the window stays open and usable. Postings run in one
// transaction each, so a failed action has written nothing.
//
// Windows get it without asking: inside a Form, connect() runs the slot through
// the guard (see Form.h). Widgets that are not windows use connectGuarded().
#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

class QEvent;

namespace platform {

class Ui;

// The boxes that show the errors of user actions: the window host's (set when
// it is made, cleared when it goes).
void setActionErrorUi(Ui* ui);
Ui* actionErrorUi();

// What the user did, for the message: a button's or menu item's caption
// without its access key, else the control's accessible name or object name.
QString actionOf(const QObject* control);
// A key or a click as the user did it ("F5 in TxtOrderID"), for events.
QString actionOf(const QObject* receiver, const QEvent* e);

// Shows the message of a failed action over the window of `where`.
void reportActionError(const QObject* where, const QString& action, const QString& error);

// Runs f; an error it throws is reported, naming describe(). onError (when
// given) runs first, before the message box, so a timer can stop ticking.
// Returns false when the action failed.
template <class Describe, class F>
bool runGuarded(const QObject* where, Describe&& describe, F&& f, const std::function<void()>& onError = {}) {
    QString error;
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("An unexpected error.");
    }
    if (onError) onError();
    reportActionError(where, describe(), error);
    return false;
}

namespace detail {

// Calls f with the longest leading part of args it takes, as Qt does with a slot
// that takes fewer arguments than its signal.
template <class F, class Tuple, std::size_t... I> constexpr bool takesPrefix(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
}
template <std::size_t N, class F, class Tuple> void callPrefix(F& f, Tuple& args) {
    if constexpr (takesPrefix<F, Tuple>(std::make_index_sequence<N>{}))
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::invoke(f, std::get<I>(args)...);
        }
    (std::make_index_sequence<N>{});
    else {
        static_assert(N > 0, "the slot takes none of the signal's arguments");
        if constexpr (N > 0) callPrefix<N - 1>(f, args);
    }
}

template <class Signal> struct SignalArgs;
template <class C, class R, class... A> struct SignalArgs<R (C::*)(A...)> { using Tuple = std::tuple<A...>; };
template <class C, class R, class... A> struct SignalArgs<R (C::*)(A...) const> {
    using Tuple = std::tuple<A...>;
};

template <class Signal, class F> struct GuardedSlot;
template <class C, class R, class... A, class F> struct GuardedSlot<R (C::*)(A...), F> {
    static auto make(QPointer<QObject> sender, F f) {
        return [sender, f = std::move(f)](A... args) mutable {
            std::tuple<A&...> t(args...);
            runGuarded(
                sender.data(), [&] { return actionOf(sender.data()); },
                [&] { callPrefix<sizeof...(A)>(f, t); });
        };
    }
};
template <class C, class R, class... A, class F>
struct GuardedSlot<R (C::*)(A...) const, F> : GuardedSlot<R (C::*)(A...), F> {};

template <class Obj, class M> auto bindMember(Obj* obj, M m) {
    return [obj, m](auto&&... a) -> decltype(std::invoke(m, obj, std::forward<decltype(a)>(a)...)) {
        return std::invoke(m, obj, std::forward<decltype(a)>(a)...);
    };
}

} // namespace detail

// connect() whose slot runs through the guard. The slot may be a function
// object or a member function of the context, and may take fewer arguments
// than the signal.
template <class Sender, class Signal, class Context, class Slot>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const Context* context, Slot slot,
                                       Qt::ConnectionType type = Qt::AutoConnection) {
    auto* from = const_cast<Sender*>(sender);
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        auto bound = detail::bindMember(const_cast<Context*>(context), slot);
        return QObject::connect(from, signal, context,
                                detail::GuardedSlot<Signal, decltype(bound)>::make(from, std::move(bound)),
                                type);
    } else {
        return QObject::connect(from, signal, context,
                                detail::GuardedSlot<Signal, Slot>::make(from, std::move(slot)), type);
    }
}

// The last resort: an error that still reaches the event loop (a handler of a
// widget that is no window, Qt's own code) is shown as the guard shows it,
// and the program goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* e) override;
};

} // namespace platform
