#include "app/QtSearchHost.h"

#include "app/base/QtText.h"
#include "collect/EngineItems.h"
#include "collect/GeneratedSite.h"
#include "collect/MainThread.h"
#include "collect/NetworkDownloader.h"
#include "collect/RunTexts.h"
#include "engines/TemplateKey.h"
#include "fetch/FetchSession.h"
#include "store/DataFolder.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <set>
#include <thread>

namespace corvane::test {
namespace {

// Records what the host hands over and when.
class RecordingView : public app::RunView {
public:
    void ShowStatus(const QString& text, int panel) override { statuses[panel] = text; }
    void ShowEngineRow(std::size_t row) override { engineRows.insert(row); }
    void ShowResults(std::vector<app::ResultListRow> batch) override {
        batchTimes.push_back(clock.elapsed());
        for (app::ResultListRow& row : batch) {
            names.insert(row.company.name);
        }
        rowCount += batch.size();
    }
    void ShowDebugLines(const QStringList& lines) override { debugLines += lines; }
    void RunEnded(bool byItself) override {
        ended = true;
        endedByItself = byItself;
        endTime = clock.elapsed();
    }
    void WorkersEnded() override { workersEnded = true; }

    QElapsedTimer clock;
    std::map<int, QString> statuses;
    std::set<std::size_t> engineRows;
    std::vector<qint64> batchTimes;
    std::set<std::string> names;
    std::size_t rowCount = 0;
    QStringList debugLines;
    bool ended = false;
    bool endedByItself = false;
    qint64 endTime = 0;
    bool workersEnded = false;
};

constexpr int kPages = 150; // per engine, ten companies a page

} // namespace

class QtSearchHostTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aRunWithManyRowsArrivesWholeInSpacedBatches();
    void closingReleasesAWaitingWorkerWithoutRunningItsStep();
};

void QtSearchHostTest::aRunWithManyRowsArrivesWholeInSpacedBatches() {
    LocalHttpServer server;
    ServeGeneratedSite(server);
    TempDir dir;
    auto opened = store::OpenDataFolder(dir / "data");
    QVERIFY(opened.store != nullptr);
    store::DataStore& data = *opened.store;
    InsertGeneratedEngine(data.Main(), server.Url("/"), 1, "list", kPages);
    InsertGeneratedEngine(data.Main(), server.Url("/"), 2, "a^b", kPages / 2);
    auto items = collect::LoadEngineItems(data.Main(), {1, 2}, false, kDefaultTemplateKey);

    RecordingView view;
    view.clock.start();
    app::QtSearchHost host(view);
    FetchSession session(FetchOptions{});
    collect::RunSettings settings;
    settings.maxThread = 4;
    settings.maxSearch = 2;
    settings.autoSaveCount = 500;
    settings.debug = true;
    collect::SearchRun run(host, items, data.Main(), data.Cominfo(), settings, {},
                           collect::NetworkDownloader(session));
    QVERIFY(run.B1Click());
    QTRY_VERIFY_WITH_TIMEOUT(view.ended && view.workersEnded, 240000);

    const std::size_t expected = 2u * kPages * kLinksPerPage;
    QVERIFY(view.endedByItself);
    QCOMPARE(view.rowCount, expected);
    QCOMPARE(view.names.size(), expected); // every company once
    QVERIFY(view.names.count(GeneratedName(2, "b", kPages / 2, kLinksPerPage)) == 1);
    QCOMPARE(static_cast<std::size_t>(run.SearchedCount()), expected);
    QCOMPARE(data.Cominfo().QueryOne("SELECT COUNT(*) AS n FROM cominfo")->Int("n"),
             static_cast<std::int64_t>(expected));
    QCOMPARE(view.engineRows, (std::set<std::size_t>{0, 1}));
    QCOMPARE(items[0].engine.resultCount + items[1].engine.resultCount, static_cast<int>(expected));
    QCOMPARE(view.statuses[2],
             app::FromGbk(collect::texts::Searched()) + QString::number(expected));
    QVERIFY(!view.debugLines.isEmpty());

    // Rows come in batches at least one flush interval apart (the last one
    // comes with the end of the run), never one repaint per row.
    QVERIFY(view.batchTimes.size() < expected / 10);
    for (std::size_t i = 1; i + 1 < view.batchTimes.size(); ++i) {
        QVERIFY2(view.batchTimes[i] - view.batchTimes[i - 1] >=
                     app::QtSearchHost::kFlushInterval - 10,
                 qPrintable(QStringLiteral("batches %1 and %2 came %3 ms apart")
                                .arg(i - 1)
                                .arg(i)
                                .arg(view.batchTimes[i] - view.batchTimes[i - 1])));
    }
}

void QtSearchHostTest::closingReleasesAWaitingWorkerWithoutRunningItsStep() {
    RecordingView view;
    app::QtSearchHost host(view);
    std::atomic<bool> ran{false};
    std::atomic<int> answer{-1};
    std::thread worker([&] {
        const std::function<void()> step = [&] {
            ran = true;
        };
        answer = host.RunOnMainThread(step) ? 1 : 0;
    });
    // The GUI thread handles no events here, so the step cannot run: the
    // worker either waits for it (most likely after this pause) or finds the
    // host closed; both must end in a refusal.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QCOMPARE(answer.load(), -1);
    host.Close();
    worker.join();
    QCOMPARE(answer.load(), 0);
    QCoreApplication::processEvents();
    QVERIFY(!ran);
    // Once closed, nothing is handed over, from any thread.
    QVERIFY(!host.RunOnMainThread([&] { ran = true; }));
    QVERIFY(!ran);
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::QtSearchHostTest)
#include "QtSearchHostTest.moc"
