#pragma once

#include <QString>
#include <functional>

// Downloading a file from a web server.
namespace Download {
// Downloads an https address into the file at path and answers whether it arrived whole. It asks
// past any cache for the newest copy, verifies the server's certificate and host name, follows
// redirects to https addresses only, and fails on an HTTP error status. The file is written under a
// temporary name beside path and takes its name only when complete, replacing what stood there;
// a failed download leaves nothing behind. Blocks the calling thread.
bool ToFile(const QString& url, const QString& path);

// The certificates that the server's must chain to: empty for the system's. Tests trust their own.
void setCertificateAuthorities(const QString& pemFile);
} // namespace Download

// The seam behind Download::ToFile; tests install their own download.
namespace DownloadSeam {
using Handler = std::function<bool(const QString& url, const QString& path)>;
void install(Handler handler); // an empty handler restores the real download
} // namespace DownloadSeam
