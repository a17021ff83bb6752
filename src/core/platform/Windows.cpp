#include "platform/Windows.h"

#include <QApplication>

namespace platform {

Windows::Windows(Ui& ui) : ui_(ui) {
    setActionErrorUi(&ui_);
}

Windows::~Windows() {
    if (actionErrorUi() == &ui_) setActionErrorUi(nullptr);
    for (auto& p : instances_)
        if (p) delete p.data();
}

void Windows::registerForm(const QString& name, Factory f) {
    factories_.insert(name, std::move(f));
}

Form* Windows::existing(const QString& name) const {
    const auto it = instances_.constFind(name);
    if (it == instances_.constEnd() || !*it || (*it)->isUnloaded()) return nullptr;
    return it->data();
}

Form* Windows::form(const QString& name) {
    if (Form* f = existing(name)) return f;
    const auto it = factories_.constFind(name);
    if (it == factories_.constEnd()) {
        ui_.message(
            QStringLiteral("The window \"%1\" is not available in this version of the program.").arg(name),
            {}, Icon::Exclamation);
        return nullptr;
    }
    Form* f = (*it)();
    f->setObjectName(name);
    instances_.insert(name, f);
    QObject::connect(f, &Form::unloaded, f, [this, f] { forget(f); });
    return f;
}

void Windows::forget(Form* f) {
    for (auto it = instances_.begin(); it != instances_.end(); ++it)
        if (it->data() == f) {
            instances_.erase(it);
            break;
        }
    std::erase_if(shown_, [f](const QPointer<Form>& p) { return !p || p.data() == f; });
    f->deleteLater();
}

std::vector<Form*> Windows::shownForms() const {
    std::vector<Form*> out;
    for (const auto& p : shown_)
        if (p && !p->isUnloaded()) out.push_back(p.data());
    return out;
}

void Windows::activateTop() {
    if (ended_) return;
    const auto list = shownForms();
    if (!list.empty()) list.back()->activate();
}

// A window whose load or activation fails is closed, and the error goes on to
// the action that opened it.
namespace {
void stepOrClose(Form* f, void (Form::*step)()) {
    try {
        (f->*step)();
    } catch (...) {
        f->forceUnload();
        throw;
    }
}
} // namespace

void Windows::loadOrClose(Form* f) {
    stepOrClose(f, &Form::ensureLoaded);
}
void Windows::activateOrClose(Form* f) {
    stepOrClose(f, &Form::activate);
}

void Windows::showModal(Form* f) {
    if (!f || ended_) return;
    loadOrClose(f);
    if (f->isUnloaded()) return; // the load step closed it
    QPointer<Form> guard(f);
    shown_.push_back(f);
    activateOrClose(f);
    if (guard && !f->isUnloaded()) runModal(f);
    // A window closed by its own code is already gone; one the host stopped
    // showing is closed now.
    if (guard && !guard->isUnloaded() && !guard->unloadForm()) guard->forceUnload();
    activateTop();
}

bool Windows::showModal(const QString& name) {
    Form* f = form(name);
    if (!f) return false;
    showModal(f);
    return true;
}

void Windows::showModeless(Form* f) {
    if (!f || ended_) return;
    loadOrClose(f);
    if (f->isUnloaded()) return;
    std::erase_if(shown_, [f](const QPointer<Form>& p) { return !p || p.data() == f; });
    shown_.push_back(f);
    activateOrClose(f);
    runModeless(f);
}

bool Windows::showModeless(const QString& name) {
    Form* f = form(name);
    if (!f) return false;
    showModeless(f);
    return true;
}

void Windows::closeAll() {
    const auto list = shownForms();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Form* f = *it;
        f->blockSignals(false);
        f->hide();
    }
}

void QtWindows::runModal(Form* f) {
    f->exec();
}
void QtWindows::runModeless(Form* f) {
    f->show();
}

void QtWindows::endProgram(int exitCode) {
    markEnded(exitCode);
    closeAll();
    QApplication::exit(exitCode);
}

// Hands the window to the next callback waiting for its name; false when none waits.
bool ScriptedWindows::handle(Form* f) {
    log_ << f->formName();
    auto it = handlers_.find(f->formName());
    if (it == handlers_.end() || it->empty()) return false;
    auto h = std::move(it->front());
    it->erase(it->begin());
    h(*f);
    return true;
}

void ScriptedWindows::runModal(Form* f) {
    f->setModal(true);
    if (!handle(f) && onAnyModal) onAnyModal(*f);
}

void ScriptedWindows::runModeless(Form* f) {
    handle(f);
}

void ScriptedWindows::endProgram(int exitCode) {
    markEnded(exitCode);
    closeAll();
}

} // namespace platform
