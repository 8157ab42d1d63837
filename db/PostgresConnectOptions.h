#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// Where a PostgreSQL database is, read from libpq's two ways of writing it:
//   "host=/tmp/pg port=5433 dbname=vtx user=report password='a b'"   (keyword=value pairs)
//   "postgresql://report:secret@localhost:5433/vtx?sslmode=disable"  (a URL; also postgres://,
//   and ?host=/tmp/pg for a Unix socket folder)
// The QPSQL driver takes host, port, database, user and password apart and the rest as its
// connect options.
struct PostgresConnectOptions
{
    QString host;     // a name, an address, or a Unix socket folder (starts with "/")
    int port = -1;    // -1: libpq's default
    QString database; // dbname
    QString user;
    QString password;
    QStringList others; // "keyword=value", e.g. "sslmode=disable", "connect_timeout=5"

    // False with *error set when the text is neither form.
    static bool parse(const QString& text, PostgresConnectOptions* options, QString* error);
    void applyTo(QSqlDatabase& db) const;
    // A short description for titles and messages: "vtx on /tmp/pg:5433".
    QString describe() const;
};
