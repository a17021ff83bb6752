// One process of the allocator test. Arguments: connection string, search path
// statement (or "-"), how many numbers to take. Each number is taken and
// written in one posting with the program's own retry policy; prints "ok" or
// "fail <reason>" per posting, then "retries <n>".
#include "db/Database.h"
#include "db/NumberAllocator.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    try {
        auto d = db::Database::open(db::parseConnectionString(QString::fromUtf8(argv[1])), {}, "worker");
        if (QString::fromUtf8(argv[2]) != "-") d->execScript(QString::fromUtf8(argv[2]));
        const int n = atoi(argv[3]);
        const db::NumberSeries series{"NumTest", "DocNo", "SJ", 5, {}, {}};
        for (int i = 0; i < n; ++i) {
            try {
                d->transact([&] {
                    const QString no = db::NumberAllocator::next(*d, series);
                    d->exec("INSERT INTO NumTest (DocNo, Pid) VALUES (?, ?)",
                            {no, QCoreApplication::applicationPid()});
                });
                std::printf("ok\n");
            } catch (const db::Error& e) {
                std::printf("fail %s\n", qPrintable(e.message().simplified()));
            }
        }
        std::printf("retries %d\n", d->retries());
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n%s\n", e.what(), qPrintable(e.sql()));
        return 1;
    }
    return 0;
}
