// Running kolvaron-cli from a test: its exit status and what it wrote, and JSON output parsed.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace {

struct CliRun {
    int status = -1;
    QByteArray out, err;
};

inline CliRun Cli(const QStringList& args, const QByteArray& input = {},
                  const QString& lang = "C.UTF-8") {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LC_ALL");
    env.remove("LC_NUMERIC");
    env.insert("LANG", lang);
    p.setProcessEnvironment(env);
    // A program that is there may still fail to start where starting is slow and crowded (under
    // Wine, beside other tests): that says nothing of the program, so it is started again.
    for (int attempt = 1;; ++attempt) {
        p.start(KOLVARON_CLI, args);
        if (p.waitForStarted(60000) || p.error() != QProcess::FailedToStart || attempt == 3) break;
    }
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000)) << p.errorString().toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

inline QJsonObject Json(const QByteArray& line) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    return doc.object();
}

}  // namespace
