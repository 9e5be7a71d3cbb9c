/*
 * Carries out the update check's platform steps with Qt. These are a blocking download into a
 * file, reading such a file back, a yes/no question through the prompter, and starting a program
 * without waiting for it. Every file name is resolved against the current directory. Download runs
 * a local event loop until the reply ends, then writes the body through QSaveFile, so a failed
 * download or write leaves any earlier file untouched.
 */
#include "gui/platform/qt_update_platform.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSaveFile>

#include "session/log_categories.h"

namespace pex {

bool QtUpdatePlatform::Download(const std::string& url, const std::string& local_file,
                                bool bypass_cache) {
  QNetworkAccessManager manager;  // no cache is set on it
  QNetworkRequest request(QUrl(QString::fromStdString(url)));
  // If no data moves for this many milliseconds, the transfer is aborted and ends with an error.
  request.setTransferTimeout(timeout_ms_);
  if (bypass_cache) {
    // Forces a network fetch and asks caches along the way not to serve a stored copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
  }
  // The address without any user name or password it may carry.
  qCDebug(UpdateLog) << "downloading"
                     << request.url().toString(QUrl::RemoveUserInfo).toUtf8().constData() << "to"
                     << local_file.c_str()
                     << (bypass_cache ? "(no cache)" : "") << "time-out" << timeout_ms_ << "ms";
  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The member cannot act while the download runs; the window keeps painting.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
  // The body is read only on success; a failed reply writes nothing.
  const QByteArray body = ok ? reply->readAll() : QByteArray();
  qCDebug(UpdateLog) << "download" << (ok ? "done:" : "failed:")
                     << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()
                     << reply->error() << body.size() << "bytes";
  reply->deleteLater();
  if (!ok) return false;

  QSaveFile file(QDir::current().filePath(QString::fromStdString(local_file)));
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(body);
  // commit() moves the written temporary file onto the target and returns false if that fails.
  return file.commit();
}

std::optional<std::string> QtUpdatePlatform::ReadLocalFile(const std::string& local_file) {
  QFile file(QDir::current().filePath(QString::fromStdString(local_file)));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // A file that cannot be opened yields nothing; an empty file yields an empty string.
  return file.readAll().toStdString();
}

bool QtUpdatePlatform::AskYesNo(const std::string& question) {
  const bool yes = prompter_.Ask(nullptr, QString::fromStdString(question));
  qCDebug(UpdateLog) << "newer version offered; member answered" << (yes ? "yes" : "no");
  return yes;
}

void QtUpdatePlatform::StartProgram(const std::string& local_file) {
  const QString program = QDir::current().filePath(QString::fromStdString(local_file));
  // Started with no arguments. A failure is only logged; the caller is not told.
  const bool started = QProcess::startDetached(program, {});
  qCDebug(UpdateLog) << "starting" << program << (started ? "done" : "failed");
}

}  // namespace pex
