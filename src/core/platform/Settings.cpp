#include "platform/Settings.h"

#include <QSettings>

namespace platform {

IniSettings::IniSettings(const QString& file) : s_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {}
IniSettings::~IniSettings() = default;

QVariant IniSettings::value(const QString& key, const QVariant& def) const {
    return s_->value(key, def);
}
void IniSettings::setValue(const QString& key, const QVariant& v) {
    s_->setValue(key, v);
    s_->sync();
}
void IniSettings::remove(const QString& key) {
    s_->remove(key);
    s_->sync();
}
bool IniSettings::contains(const QString& key) const {
    return s_->contains(key);
}
QString IniSettings::fileName() const {
    return s_->fileName();
}

} // namespace platform
