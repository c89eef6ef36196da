// The one HTTP transport of the system (over libcurl): a request with
// method, headers and body, the status and body back. Transport failures
// (no connection, time-out, refused certificate) raise EHttpTransportError;
// an HTTP error status is an answer, not a failure. TLS peers are always
// verified; the address goes out as percent-encoded UTF-8.
#pragma once

#include "errors/Exception.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

QN_DECLARE_EXCEPTION(EHttpTransportError, Exception)
// The connection could not be set up, or no data moved, within the time-out.
QN_DECLARE_EXCEPTION(EHttpTimeout, EHttpTransportError)

namespace qn {

using THttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct THttpTimeouts {
  int ConnectMs = 60000;  // to set up the connection
  int IdleMs = 30000;     // without any data moving once connected
};

struct THttpRequest {
  QByteArray Method = "GET";
  QString Url;
  THttpHeaders Headers;
  QByteArray Body;
  // Unset: the process defaults (DefaultHttpTimeouts).
  int ConnectTimeoutMs = -1;
  int IdleTimeoutMs = -1;
  // Certificate authorities (PEM file) trusted instead of the system's.
  QString ExtraCaFile;
};

struct THttpResponse {
  int Status = 0;
  THttpHeaders Headers;  // names lower-cased
  QByteArray Body;
  QByteArray Header(const QByteArray& name) const;
};

THttpTimeouts DefaultHttpTimeouts();
// Changes the process defaults (tests use short ones); returns the old.
THttpTimeouts SetDefaultHttpTimeouts(THttpTimeouts timeouts);

// The address as sent: host in its ASCII form, path and query
// percent-encoded UTF-8. Empty when it does not parse as an http(s) URL
// with a host.
QByteArray EncodeHttpUrl(const QString& url);

// Sends the request and waits for the whole answer. Raises
// EHttpTransportError on transport failures (EHttpTimeout for a time-out) and EArgumentException for an
// address that is not an http(s) URL.
THttpResponse HttpRequest(const THttpRequest& request);
THttpResponse HttpGet(const QString& url, const THttpHeaders& headers = {});
THttpResponse HttpPost(const QString& url, const QByteArray& body, const THttpHeaders& headers = {});

}  // namespace qn
