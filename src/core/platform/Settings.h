#pragma once
// The program's own settings: an INI file beside path.txt (rurozi.ini). It holds
// what the registry used to hold, the extra named connections ([Connections])
// and the exchange folders.
#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace platform {

class Settings {
public:
    virtual ~Settings() = default;
    // key is "Group/Name".
    virtual QVariant value(const QString& key, const QVariant& def = {}) const = 0;
    virtual void setValue(const QString& key, const QVariant& v) = 0;
    virtual void remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;
};

class IniSettings : public Settings {
public:
    explicit IniSettings(const QString& file);
    ~IniSettings() override;
    QVariant value(const QString& key, const QVariant& def) const override;
    void setValue(const QString& key, const QVariant& v) override;
    void remove(const QString& key) override;
    bool contains(const QString& key) const override;
    QString fileName() const;

private:
    std::unique_ptr<QSettings> s_;
};

class MemorySettings : public Settings {
public:
    QVariant value(const QString& key, const QVariant& def) const override { return map_.value(key, def); }
    void setValue(const QString& key, const QVariant& v) override { map_[key] = v; }
    void remove(const QString& key) override { map_.remove(key); }
    bool contains(const QString& key) const override { return map_.contains(key); }

private:
    QMap<QString, QVariant> map_;
};

inline const QString kSettingsFileName = QStringLiteral("rurozi.ini");

} // namespace platform
