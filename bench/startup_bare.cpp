// Not a benchmark by itself: the floor of the program's start-up, a bare Qt Widgets program
// that opens the program's SQLite database, lists its symbols in a tree beside a table under
// a menu bar, and ends the moment its window is mapped (MappedProbe). bench_startup launches
// it.
#include "bench/MappedProbe.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    korvale::MappedProbe probe("QMainWindow");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(qEnvironmentVariable("KORVALE_HOME") + QStringLiteral("/KorvaleDB.sqlite"));
    if (!db.open())
        return 1;
    QMainWindow window;
    for (const char *menu : {"&File", "&Edit", "&View", "&Tools", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Item"));
    auto *tree = new QTreeWidget;
    QSqlQuery symbols(QStringLiteral("SELECT \"Symbol\" FROM \"Symbol\""), db);
    while (symbols.next())
        tree->addTopLevelItem(new QTreeWidgetItem({symbols.value(0).toString()}));
    auto *dock = new QDockWidget(QStringLiteral("Explorer"));
    dock->setWidget(tree);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.setCentralWidget(new QTableWidget(20, 6));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(1200, 800);
    window.show();
    return QApplication::exec();
}
