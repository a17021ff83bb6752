#pragma once
// The desktop's language and formats, as the program takes them at start-up
// (the default locale), for what a test opens and writes while it lives; the
// settings before it come back after.
#include <QLocale>

namespace testsupport {

class DesktopLanguage {
public:
    explicit DesktopLanguage(const QLocale& language) { QLocale::setDefault(language); }
    ~DesktopLanguage() { QLocale::setDefault(before_); }
    DesktopLanguage(const DesktopLanguage&) = delete;
    DesktopLanguage& operator=(const DesktopLanguage&) = delete;

private:
    const QLocale before_;
};

inline const QLocale kIndonesian(QLocale::Indonesian, QLocale::Indonesia);

} // namespace testsupport
