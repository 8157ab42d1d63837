// The T-SQL to PostgreSQL translation: the translated text where it is the contract, the
// connection text, and the statements run on the suite's own server, where every function and
// rule must give what SQLite gives (tst_tsqltosqlite holds the same figures).
#include "db/Connection.h"
#include "db/PostgresConnectOptions.h"
#include "db/Recordset.h"
#include "db/SqlError.h"
#include "db/TsqlToPostgres.h"
#include "tests/support/PgServer.h"

#include <QFile>
#include <QtTest>

class TstTsqlToPostgres : public QObject
{
    Q_OBJECT

    static QString tr(const QString& sql) { return TsqlToPostgres::translate(sql).simplified(); }

private slots:
    void translation_data()
    {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("pg");
        QTest::newRow("names in the schema's case, aliases as written")
            << "select top 1 bl.billdate, SumA = sum(BL.SumToPay) from BI_BILL as BL (nolock) "
               "group by bl.billdate order by SumA desc, [BillDate]"
            << "select \"BL\".\"BillDate\", sum(CAST((\"BL\".\"SumToPay\") AS numeric))::float8 "
               "AS \"SumA\" from \"bi_Bill\" as \"BL\" group by \"BL\".\"BillDate\" "
               "order by \"SumA\" desc NULLS LAST, \"BillDate\" NULLS FIRST, \"BL\".\"BillDate\" "
               "LIMIT 1";
        QTest::newRow("keyword-named columns and the IsNull column")
            << "SELECT [Into] AS theDepartment, isnull(MN.IsNull,0) FROM mn_Menu MN"
            << "SELECT \"Into\" AS \"theDepartment\", coalesce(MN.\"IsNull\",0) FROM \"mn_Menu\" "
               "MN";
        QTest::newRow("select into")
            << " select BillDate, SumToPay as Expense   into bi_Expense from bi_Bill where 1<>1 "
            << "CREATE TABLE \"bi_Expense\" AS select \"BillDate\", \"SumToPay\" as \"Expense\" "
               "from \"bi_Bill\" where 1<>1";
        QTest::newRow("division by zero and order inside over()")
            << "select a/b, sum(x)/(c-d), row_number() over (order by x) from t"
            << "select a*1.0/NULLIF(b,0), sum(x)*1.0/NULLIF((c-d),0), row_number() over (order "
               "by x NULLS FIRST) from t";
        QTest::newRow("dates and text")
            << "select datepart(hh,CreateTime), convert(varchar(10), BillDate, 120), "
               "convert(int, x), cast(y as datetime), 'N'+MenuID from bi_Bill"
            << "select datepart('hh',\"CreateTime\"), vtx_convert_text( \"BillDate\", 10, 120), "
               "vtx_convert_int( x), cast(y as timestamp(0)), 'N'||\"MenuID\" from \"bi_Bill\"";
    }
    void translation()
    {
        QFETCH(QString, tsql);
        QFETCH(QString, pg);
        QCOMPARE(tr(tsql), pg);
    }

    void refusals()
    {
        for (const char* tsql : {"select charindex('a', x) from t", "select * from t where a=@a",
                                 "select * into #t from u"}) {
            try {
                TsqlToPostgres::translate(QString::fromUtf8(tsql));
                QFAIL(tsql);
            } catch (const SqlError& e) {
                QVERIFY2(e.message().startsWith("not translatable to PostgreSQL"),
                         qPrintable(e.message()));
            }
        }
    }

    void connectionTexts()
    {
        PostgresConnectOptions o;
        QString error;
        QVERIFY(PostgresConnectOptions::parse(
            "host=/tmp/x port=5433 dbname=vtx user=report password='a b\\'c' sslmode=disable", &o,
            &error));
        QCOMPARE(o.host, QString("/tmp/x"));
        QCOMPARE(o.port, 5433);
        QCOMPARE(o.database, QString("vtx"));
        QCOMPARE(o.user, QString("report"));
        QCOMPARE(o.password, QString("a b'c"));
        QCOMPARE(o.others, QStringList{"sslmode=disable"});
        QVERIFY(PostgresConnectOptions::parse(
            "postgresql://report:s%40cret@db.example:6000/chain?connect_timeout=5", &o, &error));
        QCOMPARE(o.host, QString("db.example"));
        QCOMPARE(o.port, 6000);
        QCOMPARE(o.database, QString("chain"));
        QCOMPARE(o.user, QString("report"));
        QCOMPARE(o.password, QString("s@cret"));
        QCOMPARE(o.others, QStringList{"connect_timeout=5"});
        QVERIFY(PostgresConnectOptions::parse("postgres:///vtx?host=/run/pg", &o, &error));
        QCOMPARE(o.host, QString("/run/pg"));
        QCOMPARE(o.database, QString("vtx"));
        QVERIFY(!PostgresConnectOptions::parse("host=/tmp/x port=none", &o, &error));
        QVERIFY(!PostgresConnectOptions::parse("dbname", &o, &error));
    }

    void onTheServer()
    {
        PgServer server;
        if (!server.isRunning()) {
            if (!server.binariesFound())
                QSKIP(qPrintable(server.skipReason()));
            QFAIL(qPrintable(server.skipReason()));
        }
        QString error;
        const QString where = server.createDatabase("functions", &error);
        QVERIFY2(!where.isEmpty(), qPrintable(error));
        ConnectionPtr db = Connection::openPostgres(where);
        QFile schema(VTX_SOURCE_DIR "/data/schema/postgresql.sql");
        QVERIFY(schema.open(QIODevice::ReadOnly));
        db->executeScript(QString::fromUtf8(schema.readAll()));
        auto value = [&](const QString& sql) {
            return db->execute(QStringLiteral("select ") + sql)->value(0);
        };
        QCOMPARE(value("datepart(hh,'2026-03-10 19:30:00')").toInt(), 19);
        QCOMPARE(value("datepart(dw,'2026-03-08')").toInt(), 1); // a Sunday
        QCOMPARE(value("datepart(wk,'2026-03-08')").toInt(), 11);
        QCOMPARE(value("datediff(day,'2026-03-10 23:59:00','2026-03-11 00:01:00')").toInt(), 1);
        QCOMPARE(value("datediff(hh,'2026-03-10 23:59:00','2026-03-11 00:00:00')").toInt(), 1);
        QCOMPARE(value("datediff(month,'2025-12-31','2026-03-01')").toInt(), 3);
        QCOMPARE(value("datediff(wk,'2026-03-07','2026-03-08')").toInt(), 1);
        QCOMPARE(value("dateadd(day,1,'2026-02-28')").toString(), QString("2026-03-01 00:00:00"));
        QCOMPARE(value("dateadd(month,1,'2026-01-31 08:00:00')").toString(),
                 QString("2026-02-28 08:00:00"));
        QCOMPARE(value("convert(varchar(10), getdate(), 120)").toString(),
                 QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(value("convert(int, 7.9)").toInt(), 7);
        QCOMPARE(value("left('宫保鸡丁', 2)").toString(), QString("宫保"));
        QCOMPARE(value("isnull(NULL, 'x')").toString(), QString("x"));
        QCOMPARE(value("len('abc')").toInt(), 3);
        QCOMPARE(value("7/2").toDouble(), 3.5);
        QVERIFY(value("7/0").isNull());
        QCOMPARE(value("'a' + 'b'").toString(), QString("ab"));

        // Names keep their case, texts compare without regard to letter case, NULL sorts first,
        // dates read as text, a date binds as a date; writes roll back.
        db->executeNonQuery("insert into dd_Branch (BranchID, BranchName) values (?, ?)",
                            {"b1", "North"});
        db->executeNonQuery("insert into dd_Branch (BranchID, BranchName) values ('b2', NULL)");
        auto rs = db->execute("select * from dd_Branch where branchname='NORTH' and BranchID "
                              "like 'B%' order by BranchName");
        QCOMPARE(rs->fieldNames(), QStringList({"BranchID", "BranchName"}));
        QCOMPARE(rs->value("BranchID").toString(), QString("b1"));
        rs = db->execute("select BranchID from dd_Branch order by BranchName");
        QCOMPARE(rs->value(0).toString(), QString("b2"));
        db->beginTransaction();
        db->executeNonQuery("insert into bi_Expense values(?,?)", {QDate(2026, 3, 10), 12.5});
        rs = db->execute("select BillDate, Expense from bi_Expense where BillDate>=?",
                         {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        QCOMPARE(rs->value(0).toString(), QString("2026-03-10 00:00:00"));
        QCOMPARE(rs->value(1).toDouble(), 12.5);
        db->rollback();
        QCOMPARE(db->execute("select count(*) from bi_Expense")->value(0).toInt(), 0);
    }
};

QTEST_MAIN(TstTsqlToPostgres)
#include "tst_tsqltopostgres.moc"
