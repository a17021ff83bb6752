// main() of a fuzz target built without libFuzzer: feeds every file named (or
// found in the folders named) to the target, then a short run of inputs made
// by mutating those files at random, 2,000 or three seconds' worth, whichever
// ends first. The random part prints its seed; RUROZI_FUZZ_SEED=<seed> repeats
// it and RUROZI_FUZZ_RUNS=<n> sets its length, with no time limit (0 turns it
// off). A crash or a broken property ends the program.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

int feed(const QByteArray& input) {
    // A copy of exactly the input's length, so that reading past its end is caught.
    std::vector<uint8_t> buf(input.begin(), input.end());
    return LLVMFuzzerTestOneInput(buf.data(), buf.size());
}

QByteArray mutate(const std::vector<QByteArray>& pool, std::mt19937_64& rnd) {
    auto pick = [&](size_t n) { return size_t(rnd() % std::max<size_t>(n, 1)); };
    QByteArray s = pool.empty() ? QByteArray() : pool[pick(pool.size())];
    static const char interesting[] = "\"'{}()[],;=\\\n\r\t %_.-+&@0123456789eEdDHhOo:";
    const int steps = 1 + int(pick(8));
    for (int k = 0; k < steps; ++k) {
        const qsizetype at = qsizetype(pick(size_t(s.size()) + 1));
        switch (pick(7)) {
        case 0: // a random byte
            s.insert(at, char(rnd()));
            break;
        case 1: // a character the parsers care about
            s.insert(at, interesting[pick(sizeof interesting - 1)]);
            break;
        case 2: // drop a stretch
            if (!s.isEmpty()) s.remove(at, qsizetype(pick(8)) + 1);
            break;
        case 3: // repeat a stretch
            if (!s.isEmpty()) {
                const qsizetype from = qsizetype(pick(size_t(s.size())));
                const QByteArray piece = s.mid(from, qsizetype(pick(16)) + 1);
                s.insert(at, piece.repeated(1 + int(pick(64))));
            }
            break;
        case 4: // a piece of another input
            if (!pool.empty()) {
                const QByteArray& o = pool[pick(pool.size())];
                const qsizetype from = qsizetype(pick(size_t(o.size()) + 1));
                s.insert(at, o.mid(from, qsizetype(pick(32)) + 1));
            }
            break;
        case 5: // flip a bit
            if (!s.isEmpty()) s[qsizetype(pick(size_t(s.size())))] ^= char(1u << pick(8));
            break;
        default: // cut the end off
            s.truncate(at);
            break;
        }
    }
    return s.left(64 * 1024);
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<QString> files;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
            std::vector<QString> found;
            while (it.hasNext())
                found.push_back(it.next());
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (QFileInfo::exists(arg)) {
            files.push_back(arg);
        }
    }
    std::vector<QByteArray> pool;
    for (const QString& f : files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f));
            return 2;
        }
        pool.push_back(file.readAll());
        std::fprintf(stderr, "%s\n", qPrintable(f)); // the last name printed is the one that failed
        feed(pool.back());
    }
    bool ok = false;
    const qulonglong seedEnv = qEnvironmentVariable("RUROZI_FUZZ_SEED").toULongLong(&ok);
    const uint64_t seed =
        ok ? seedEnv : std::random_device{}() * 0x9E3779B97F4A7C15ull ^ std::random_device{}();
    int runs = qEnvironmentVariableIntValue("RUROZI_FUZZ_RUNS", &ok);
    const bool timed = !ok;
    if (timed) runs = 2000;
    std::printf("replayed %zu files; up to %d mutated inputs with RUROZI_FUZZ_SEED=%llu\n", files.size(),
                runs, static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    std::mt19937_64 rnd(seed);
    QElapsedTimer clock;
    clock.start();
    int i = 0;
    for (; i < runs && !(timed && clock.elapsed() > 3000); ++i) {
        const QByteArray input = mutate(pool, rnd);
        if (qEnvironmentVariableIsSet("RUROZI_FUZZ_SHOW"))
            std::fprintf(stderr, "input %d: %s\n", i, input.toHex().constData());
        feed(input);
    }
    std::printf("done: %d mutated inputs\n", i);
    return 0;
}
