#pragma once
// What every fuzz target shares. A target defines
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// and feeds the bytes to one parser of text that comes from outside the
// program. Refusing the text with the parser's own error is fine; a crash, a
// sanitizer report or a broken property (FUZZ_CHECK) is a fault. The same file
// builds with libFuzzer (script/fuzz) and with ReplayMain.cpp, which replays
// the stored corpus and the crashes found so far as an ordinary test.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The bytes as the program reads a text file: UTF-8, invalid sequences replaced.
inline QString text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

[[noreturn]] inline void propertyFailed(const char* file, int line, const char* what, const QString& detail) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n  %s\n", file, line, what, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz

// A property the parser's answer must have; abort() so that libFuzzer keeps the input.
#define FUZZ_CHECK(cond, detail)                                                                             \
    do {                                                                                                     \
        if (!(cond)) ::fuzz::propertyFailed(__FILE__, __LINE__, #cond, (detail));                            \
    } while (0)
