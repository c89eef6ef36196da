/*
 * Runs one blocking HTTP transfer per call, each on a libcurl handle of its own. HttpRequest
 * encodes the address, sets the options and performs the transfer, while onHeader and onBody
 * gather the answer in a TTransfer on its stack and onProgress watches for silence. HttpGet and
 * HttpPost only fill in a request and pass it on. Calls share just the default time-outs, under
 * gTimeoutLock, and libcurl's global set-up.
 */
#include "HttpClient.h"

#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace qn {
namespace {

std::mutex gTimeoutLock;
THttpTimeouts gTimeouts;

// The global set-up must come before the first handle; call_once makes threads that arrive
// together wait for it.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using TClock = std::chrono::steady_clock;

struct TTransfer {
  THttpResponse Response;
  TClock::time_point LastActivity = TClock::now();
  curl_off_t LastDown = 0, LastUp = 0;
  int IdleMs = 0;
  // Tells HttpRequest that the abort was a time-out, which libcurl's result code alone does not
  // show.
  bool IdleExpired = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<TTransfer*>(user);
  t->Response.Body.append(data, qsizetype(size * count));
  t->LastActivity = TClock::now();
  // The full size has to be returned: libcurl takes another number as a failed write and ends the
  // transfer.
  return size * count;
}

// Gets one header line per call. "Content-Type: text/html" is kept as "content-type" and
// "text/html"; the split is at the first colon, so a value may hold more. The blank line that ends
// the headers has no colon and is skipped.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<TTransfer*>(user);
  const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
  if (line.startsWith("HTTP/")) {
    t->Response.Headers.clear();  // a new answer (after a redirect or 100)
  } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
    t->Response.Headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
  }
  t->LastActivity = TClock::now();
  return size * count;
}

// Aborts a transfer on which nothing moved for IdleMs, counted in real
// milliseconds (libcurl's own low-speed limit only counts whole seconds).
// libcurl asks about once a second while a transfer is idle, so an idle
// time-out ends within a second after it is due.
int onProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
  auto* t = static_cast<TTransfer*>(user);
  const auto now = TClock::now();
  if (down != t->LastDown || up != t->LastUp) {
    t->LastDown = down;
    t->LastUp = up;
    t->LastActivity = now;
    return 0;
  }
  // With IdleMs at 30000, a call 30000 ms after the last movement lets the transfer go on, and one
  // at 30001 ms ends it. A result other than 0 makes libcurl abort.
  if (std::chrono::duration_cast<std::chrono::milliseconds>(now - t->LastActivity).count() > t->IdleMs) {
    t->IdleExpired = true;
    return 1;
  }
  return 0;
}

struct TCurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

// Finds names in any case, because onHeader stored them in lower case. The first match wins, so a
// repeated header such as Set-Cookie has to be read from Headers. A missing header and an empty
// one look the same.
QByteArray THttpResponse::Header(const QByteArray& name) const {
  const QByteArray key = name.toLower();
  for (const auto& h : Headers)
    if (h.first == key) return h.second;
  return {};
}

THttpTimeouts DefaultHttpTimeouts() {
  std::lock_guard<std::mutex> g(gTimeoutLock);
  return gTimeouts;
}

THttpTimeouts SetDefaultHttpTimeouts(THttpTimeouts timeouts) {
  std::lock_guard<std::mutex> g(gTimeoutLock);
  // After the swap the parameter holds the old values, which a caller can pass back later to
  // restore them.
  std::swap(gTimeouts, timeouts);
  return timeouts;
}

QByteArray EncodeHttpUrl(const QString& url) {
  const QUrl u(url.trimmed(), QUrl::TolerantMode);
  if (!u.isValid() || u.host().isEmpty()) return {};
  const QString scheme = u.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
  // The fragment is for the client only and is not sent: "/a b#top" goes out as "/a%20b".
  return u.toEncoded(QUrl::RemoveFragment);
}

THttpResponse HttpRequest(const THttpRequest& request) {
  const QByteArray url = EncodeHttpUrl(request.Url);
  if (url.isEmpty()) throw EArgumentException(QStringLiteral("Not an http(s) address: %1").arg(request.Url));
  initCurlOnce();
  std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
  if (!curl) throw EHttpTransportError(QStringLiteral("Could not start an HTTP transfer"));
  CURL* c = curl.get();

  const THttpTimeouts defaults = DefaultHttpTimeouts();
  TTransfer t;
  // Only a negative value means the default; 0 is taken as given.
  t.IdleMs = request.IdleTimeoutMs >= 0 ? request.IdleTimeoutMs : defaults.IdleMs;
  const int connectMs = request.ConnectTimeoutMs >= 0 ? request.ConnectTimeoutMs : defaults.ConnectMs;

  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_URL, url.constData());
  // libcurl writes here during the transfer, so the buffer must outlive it. It stays empty when
  // there are no details.
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  // Keeps libcurl from using signals for its time-outs, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string caFile = request.ExtraCaFile.toStdString();
  if (!caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(connectMs));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &onHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  // Without this libcurl does not call onProgress, and the idle time-out would not work.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  // A sixth redirect fails the transfer and is thrown as EHttpTransportError.
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");

  const QByteArray method = request.Method.toUpper();
  if (method == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
  } else if (method != "GET") {
    // Replaces only the method's name; the body options below still make libcurl send it like a
    // POST.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
  }
  if (method != "GET") {
    // libcurl does not copy the body, so it must stay unchanged until the transfer ends. The
    // explicit size lets it contain zero bytes. A GET's Body is ignored.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.Body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.Body.size()));
  }
  std::unique_ptr<curl_slist, TListDeleter> headers;
  for (const auto& h : request.Headers) {
    const QByteArray line = h.first + ": " + h.second;
    // Appending returns the same head for a list already begun, so release must come first, or
    // reset would free the list it is given.
    headers.reset(curl_slist_append(headers.release(), line.constData()));
  }
  // No "Expect: 100-continue" round trip for bodies.
  headers.reset(curl_slist_append(headers.release(), "Expect:"));
  // The list is not copied either, and has to live until the transfer is done.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  const CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK) {
    QString why = QString::fromUtf8(errorText);
    // An idle abort gets its own reason in place of libcurl's text about a callback; the general
    // text for the code is the last resort.
    if (t.IdleExpired) why = QStringLiteral("no data for %1 ms").arg(t.IdleMs);
    if (why.isEmpty()) why = QString::fromUtf8(curl_easy_strerror(rc));
    const QString message = QStringLiteral("HTTP request to %1 failed: %2").arg(QString::fromUtf8(url), why);
    if (t.IdleExpired || rc == CURLE_OPERATION_TIMEDOUT) throw EHttpTimeout(message);
    throw EHttpTransportError(message);
  }
  long status = 0;
  // libcurl writes a long through this pointer, so status cannot be an int. After redirects it is
  // the last answer's code.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  t.Response.Status = int(status);
  return std::move(t.Response);
}

THttpResponse HttpGet(const QString& url, const THttpHeaders& headers) {
  THttpRequest r;
  r.Url = url;
  r.Headers = headers;
  return HttpRequest(r);
}

THttpResponse HttpPost(const QString& url, const QByteArray& body, const THttpHeaders& headers) {
  THttpRequest r;
  r.Method = "POST";
  r.Url = url;
  r.Headers = headers;
  r.Body = body;
  return HttpRequest(r);
}

}  // namespace qn
