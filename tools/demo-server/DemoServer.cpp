/*
 * Runs two local HTTP servers, a school server and a media host, that answer the client from a
 * DemoData. Each server sends every GET through Impl: paths under /media/ stream the sample video,
 * and all others go to answer. answer looks the path up in that host's page table, parses the
 * query, checks the required parameters and calls the page's handler, all under one mutex.
 * Handlers read the fixed DemoData and change only the per-student state (devices, points) that
 * the constructor seeds from it. start binds both ports, then serves each server on its own
 * thread, and stop or the destructor stops the servers and joins the threads.
 */
#include "DemoServer.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace demo {

// Splits the query on "&" and each piece at its first "=", then percent-decodes the name and the
// value. Empty pieces are skipped, so "a=1&&b&" gives a="1" and b="". A "+" stays a plus. A "%"
// that is not followed by two hex digits makes the whole query invalid.
std::optional<Query> parseQuery(const std::string& query) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    auto decode = [&](const std::string& s) -> std::optional<std::string> {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '%') {
                out += s[i];
                continue;
            }
            // With "ab%4" the "%" is at index 2 and i+2 equals the size 4, so the escape is too
            // short.
            if (i + 2 >= s.size())
                return std::nullopt;
            const int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += char(hi * 16 + lo);
            i += 2;
        }
        return out;
    };
    Query q;
    size_t start = 0;
    // "<=" lets the last piece, which has no "&" after it, be read; an empty query runs once with
    // an empty piece.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string piece = query.substr(start, end - start);
        if (!piece.empty()) {
            const size_t eq = piece.find('=');
            auto name = decode(piece.substr(0, eq));
            auto value = decode(eq == std::string::npos ? std::string() : piece.substr(eq + 1));
            if (!name || !value)
                return std::nullopt;
            q.emplace_back(std::move(*name), std::move(*value));
        }
        start = end + 1;
    }
    return q;
}

// MD5 gives 16 bytes, so the result is 32 lowercase hex digits; the byte 171 gives "ab".
std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr))
        throw std::runtime_error("MD5 is not available");
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

namespace {

// Malformed requests get HTTP 400 with a text body, unlike refusals, which are answered with 200.
Reply malformed(const std::string& why) {
    return {400, "error: " + why};
}

// "-1" is the servers' word for a refusal: a wrong password, a class or week that is not the
// student's, a lesson without points left.
const Reply refused{200, "-1"};

// Rows are joined with "<br/>" and nothing follows the last row; no rows give an empty body.
std::string join(const std::vector<std::string>& rows) {
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i)
        out += (i ? "<br/>" : "") + rows[i];
    return out;
}

// The parameters of one request, by exact (case-sensitive) name; the first of a name counts.
class Params {
public:
    explicit Params(const Query& q) : q_(q) {}
    // A missing parameter reads as the same empty string, so handlers can compare it without first
    // checking has().
    const std::string& operator[](const std::string& name) const {
        for (const auto& [n, v] : q_)
            if (n == name)
                return v;
        static const std::string none;
        return none;
    }
    bool has(const std::string& name) const {
        return std::any_of(q_.begin(), q_.end(), [&](const auto& p) { return p.first == name; });
    }

private:
    // Only a reference is kept, so a Params must not outlive the Query it was built from; answer
    // keeps both on its stack.
    const Query& q_;
};

// The part of a student's data that requests change; the keys of points are exactly the student's
// enrolled class ids, which ownClass relies on.
struct StudentState {
    std::vector<std::string> devices;
    std::map<std::string, int> points; // class id -> points left
};

// checkMac stops registering new addresses once a student has this many.
constexpr size_t MaxDevices = 2;

} // namespace

struct DemoServer::Impl {
    using Handler = Reply (Impl::*)(const Params&);
    struct Page {
        // answer refuses with 400 before calling the handler if any of these names is absent, even
        // when the handler never reads it.
        std::vector<std::string> required; // every parameter the client sends
        Handler handler;
    };

    DemoData data;
    Options options;
    std::mutex mutex; // state and log, so that the log has the order of the answers
    std::map<std::string, StudentState> state;
    std::ofstream log;
    httplib::Server school, media;
    std::thread schoolThread, mediaThread;
    std::atomic<bool> schoolEnded{false}, mediaEnded{false};
    int boundSchoolPort = 0, boundMediaPort = 0;
    std::map<std::string, Page> schoolPages, mediaPages;

    // Every student gets a state entry here, so the state.at call in ownClass finds one for any
    // student that data.student returned.
    Impl(DemoData d, Options o) : data(std::move(d)), options(std::move(o)) {
        for (const auto& s : data.students) {
            StudentState& st = state[s.number];
            st.devices = s.devices;
            for (const auto& e : s.classes)
                st.points[e.classId] = e.points;
        }
        // Most pages require the student's Code, number and password digest; with() puts those
        // first and adds each page's own parameters.
        const std::vector<std::string> who{"Code", "StuSN", "StuPass"};
        auto with = [&](std::vector<std::string> more) {
            std::vector<std::string> all = who;
            all.insert(all.end(), more.begin(), more.end());
            return all;
        };
        // GetClassWeekNote requires no student parameters, and its handler checks only the class
        // and the week.
        schoolPages = {
            {"/StuLogin.aspx", {with({"Version", "key"}), &Impl::stuLogin}},
            {"/CheckMac.aspx", {with({"MacID", "ComputerName", "key"}), &Impl::checkMac}},
            {"/ClassList1.aspx", {with({"Key"}), &Impl::classList1}},
            {"/ClassList2.aspx", {with({"GroupID", "ClassID", "key"}), &Impl::classList2}},
            {"/GetClassPoint.aspx", {with({"ClassID", "key"}), &Impl::classPoint}},
            {"/GetClassWeekNote.aspx", {{"ClassID", "WeekID", "key"}, &Impl::weekNote}},
            {"/MovieList.aspx", {with({"MovieID", "ClassID", "key"}), &Impl::movieList}},
            {"/CheckPoint.aspx", {with({"MovieID", "ClassID", "key"}), &Impl::checkPoint}},
            {"/SaveStuLogin.aspx", {with({"MovieID", "ClassID", "Flag", "key"}), &Impl::saveLogin}},
            {"/SaveStuLogout.aspx", {with({"MovieID", "ClassID", "Flag", "key"}), &Impl::saveLogout}},
        };
        // Three media pages accept any request that carries their parameters and answer "1"; only
        // GetMovieURLS3 checks anything.
        mediaPages = {
            {"/KeepSession.aspx", {{"key"}, &Impl::done}},
            {"/SaveStuLogin.aspx", {{"StuSN", "MovieID", "ClassID", "Flag", "Version", "CustID", "key"}, &Impl::done}},
            {"/SaveStuLogout.aspx", {with({"MovieID", "ClassID", "Flag", "key"}), &Impl::done}},
            {"/GetMovieURLS3.aspx", {{"Key2", "Key", "StuSN", "Movie", "Code"}, &Impl::movieUrl}},
        };
    }

    // std::endl flushes each line, so the log is current while the server runs.
    void logLine(Host host, const std::string& target) {
        if (log.is_open())
            log << (host == Host::School ? "school " : "media ") << target << std::endl;
    }

    // The path is what precedes the first "?", and the query is what follows it. An unknown path
    // gives 404 before the query is parsed. The lock is held through the handler, so state changes
    // and their log lines keep one order.
    Reply answer(Host host, const std::string& target) {
        std::lock_guard lock(mutex);
        logLine(host, target);
        const size_t mark = target.find('?');
        const std::string path = target.substr(0, mark);
        const auto& pages = host == Host::School ? schoolPages : mediaPages;
        const auto page = pages.find(path);
        if (page == pages.end())
            return {404, "error: no such page " + path};
        const auto query = parseQuery(mark == std::string::npos ? std::string() : target.substr(mark + 1));
        if (!query)
            return malformed("bad percent escape in the query");
        const Params p(*query);
        for (const auto& name : page->second.required)
            if (!p.has(name))
                return malformed("missing " + name);
        return (this->*page->second.handler)(p);
    }

    // The student whose number and password digest the request carries, or none.
    const Student* signedIn(const Params& p) const {
        // The password digest is the MD5 hex of the password followed by the salt; an unknown
        // number and a wrong digest both give none.
        const Student* s = data.student(p["StuSN"]);
        if (!s || p["StuPass"] != md5Hex(s->password + options.salt))
            return nullptr;
        return s;
    }

    // The student's own class of the request, or none.
    const SchoolClass* ownClass(const Student& s, const std::string& classId) const {
        const auto& points = state.at(s.number).points;
        // The class counts as the student's only if an enrolment put its id into the points map.
        return points.count(classId) ? data.schoolClass(classId) : nullptr;
    }

    Reply done(const Params&) { return {200, "1"}; }

    Reply stuLogin(const Params& p) {
        const Student* s = data.student(p["StuSN"]);
        // An unknown number gets "-2", a known number with a wrong password gets "-1", and a valid
        // login gets "1,<name>".
        if (!s)
            return {200, "-2"};
        if (!signedIn(p))
            return refused;
        return {200, "1," + s->name};
    }

    Reply checkMac(const Params& p) {
        const Student* s = signedIn(p);
        if (!s)
            return refused;
        const std::string& mac = p["MacID"];
        if (mac.empty())
            return malformed("empty MacID");
        // An address the student already has answers "1" even when the limit is reached. With two
        // addresses registered, a third answers "2" and is not stored.
        auto& devices = state[s->number].devices;
        if (std::find(devices.begin(), devices.end(), mac) != devices.end())
            return {200, "1"};
        if (devices.size() >= MaxDevices)
            return {200, "2"};
        devices.push_back(mac);
        return {200, "1"};
    }

    Reply classList1(const Params& p) {
        const Student* s = signedIn(p);
        if (!s)
            return refused;
        std::vector<std::string> rows;
        for (const auto& e : s->classes) {
            const SchoolClass* c = data.schoolClass(e.classId);
            // The pointer is never null, because parsing refused enrolments in unknown classes. A
            // row reads "group;class,name".
            rows.push_back(c->group + ";" + c->id + "," + c->name);
        }
        return {200, join(rows)};
    }

    Reply classList2(const Params& p) {
        const Student* s = signedIn(p);
        if (!s)
            return refused;
        const SchoolClass* c = ownClass(*s, p["ClassID"]);
        // The group sent must also match the class's own group, or the request is refused.
        if (!c || c->group != p["GroupID"])
            return refused;
        std::vector<std::string> rows;
        for (const auto& w : c->weeks)
            rows.push_back(w.title + "," + c->id + "," + w.id + "," + w.status + "," + w.date);
        return {200, join(rows)};
    }

    Reply classPoint(const Params& p) {
        const Student* s = signedIn(p);
        if (!s || !ownClass(*s, p["ClassID"]))
            return refused;
        // ownClass has confirmed that the key exists, so operator[] here does not add an entry.
        return {200, std::to_string(state[s->number].points[p["ClassID"]])};
    }

    Reply weekNote(const Params& p) {
        if (!isDigits(p["WeekID"]))
            return malformed("WeekID is not a number");
        // The week is looked up in the named class whatever student sent the request.
        const Week* w = data.week(p["ClassID"], p["WeekID"]);
        if (!w)
            return refused;
        return {200, w->note};
    }

    // The student's week of a lesson request (MovieID is the week id), or none.
    const Week* ownWeek(const Student& s, const Params& p) const {
        if (!ownClass(s, p["ClassID"]))
            return nullptr;
        return data.week(p["ClassID"], p["MovieID"]);
    }

    // Checks, in order, that MovieID is numeric (else 400), that the student is signed in, and
    // that the week belongs to one of the student's classes (else "-1"); only then does it call
    // the page's own step.
    Reply lessonRequest(const Params& p, Reply (Impl::*then)(const Student&, const Week&, const Params&)) {
        if (!isDigits(p["MovieID"]))
            return malformed("MovieID is not a number");
        const Student* s = signedIn(p);
        if (!s)
            return refused;
        const Week* w = ownWeek(*s, p);
        if (!w)
            return refused;
        return (this->*then)(*s, *w, p);
    }

    Reply movieList(const Params& p) { return lessonRequest(p, &Impl::parts); }
    Reply checkPoint(const Params& p) { return lessonRequest(p, &Impl::price); }
    Reply saveLogin(const Params& p) { return lessonRequest(p, &Impl::record); }
    Reply saveLogout(const Params& p) { return lessonRequest(p, &Impl::recorded); }

    Reply parts(const Student&, const Week& w, const Params&) {
        std::vector<std::string> rows;
        // A week with parts "11" and "12" gives "1,11,1/2<br/>2,12,2/2".
        for (size_t i = 0; i < w.parts.size(); ++i)
            rows.push_back(std::to_string(i + 1) + "," + w.parts[i] + "," + std::to_string(i + 1) + "/" +
                           std::to_string(w.parts.size()));
        return {200, join(rows)};
    }

    Reply price(const Student&, const Week& w, const Params&) { return {200, w.paid ? "1" : "0"}; }

    // A viewing of a paid lesson takes a point, and is refused when none is left.
    Reply record(const Student& s, const Week& w, const Params& p) {
        if (!w.paid)
            return {200, "1"};
        // ClassID was confirmed as the student's in lessonRequest, so this reference is to an
        // existing entry.
        int& left = state[s.number].points[p["ClassID"]];
        // With 1 point left, a first viewing answers "1" and leaves 0, and a second viewing is
        // refused.
        if (left <= 0)
            return refused;
        --left;
        return {200, "1"};
    }

    Reply recorded(const Student&, const Week&, const Params&) { return {200, "1"}; }

    Reply movieUrl(const Params& p) {
        const std::string& movie = p["Movie"];
        // The token is the MD5 hex of tokenKey1, StuSN, tokenKey2, Movie and Key2 joined in that
        // order; a Key that differs gets 403 before the movie name is checked.
        const std::string token = md5Hex(options.tokenKey1 + p["StuSN"] + options.tokenKey2 + movie + p["Key2"]);
        if (p["Key"] != token)
            return {403, "error: bad token"};
        if (!isMovieFile(movie))
            return {404, "error: no such movie " + movie};
        // The URL points at the media host's bound port, which may have been chosen by the system
        // when port 0 was asked for.
        return {200, "http://127.0.0.1:" + std::to_string(boundMediaPort) + "/media/" + movie};
    }

    // "<file id>.mp4" of a lesson part that the school lists.
    bool isMovieFile(const std::string& name) const {
        const std::string ext = ".mp4";
        // The name must be longer than ".mp4", so ".mp4" alone is refused.
        if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
            return false;
        const std::string id = name.substr(0, name.size() - ext.size());
        return isDigits(id) && data.knowsMovie(id);
    }

    // Every lesson part is the one sample video, served in ranges so that players can seek.
    void serveVideo(const httplib::Request& req, httplib::Response& res) {
        {
            // Only the log line is written under the lock; the rest reads only the data, which no
            // request changes.
            std::lock_guard lock(mutex);
            logLine(Host::Media, req.target);
        }
        // setUp sends only paths that start with "/media/" here, so the cut always removes that
        // prefix.
        const std::string name = req.path.substr(std::string("/media/").size());
        // The stream is shared, so the content provider's copy keeps it open after this method
        // returns.
        auto file = std::make_shared<std::ifstream>(options.videoFile, std::ios::binary);
        if (!isMovieFile(name) || !*file) { // the file may have gone since the start
            ownRanges(req).clear();
            res.status = 404;
            res.set_content("error: no such movie " + name, "text/plain; charset=utf-8");
            return;
        }
        file->seekg(0, std::ios::end);
        // Seeking to the end and reading the position gives the file's size in bytes.
        const auto size = static_cast<ssize_t>(file->tellg());
        if (!clampRange(ownRanges(req), size)) {
            ownRanges(req).clear();
            res.status = 416;
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            res.set_content("error: range not satisfiable", "text/plain; charset=utf-8");
            return;
        }
        // Each call reads at most 64 KiB from the asked offset. Returning false when nothing was
        // read ends the answer instead of sending a short file as complete.
        res.set_content_provider(size_t(size), "video/mp4",
                                 [file](size_t offset, size_t length, httplib::DataSink& sink) {
                                     char buffer[64 * 1024];
                                     file->seekg(static_cast<std::streamoff>(offset));
                                     file->read(buffer, static_cast<std::streamsize>(std::min(length, sizeof buffer)));
                                     if (file->gcount() <= 0)
                                         return false;
                                     sink.write(buffer, static_cast<size_t>(file->gcount()));
                                     return true;
                                 });
    }

    // The library slices every answer by the request's ranges and takes a range past the end as
    // it stands (a wrong Content-Range, then a broken connection). So the pages drop the ranges
    // and the video brings them inside the file first.
    static httplib::Ranges& ownRanges(const httplib::Request& req) { return const_cast<httplib::Request&>(req).ranges; }

    // One range becomes first..last inside a file of the given size; false when it lies past
    // the end. Several ranges are dropped: the whole file is the answer then.
    static bool clampRange(httplib::Ranges& ranges, ssize_t size) {
        // No ranges also land here, and the whole file is sent.
        if (ranges.size() != 1) {
            ranges.clear();
            return true;
        }
        auto [first, last] = ranges.front();
        // For the last 200 bytes of a file of 1000, first becomes 800 and last becomes 999; asking
        // for more bytes than the file has starts at 0.
        if (first == -1) { // the last n bytes
            if (last <= 0)
                return false;
            first = std::max<ssize_t>(0, size - last);
            last = size - 1;
        }
        // A start at or past the size, for example 1000 in a file of 1000 bytes, cannot be served
        // and gives 416.
        if (first >= size)
            return false;
        // An open range such as "900-" or an end past the file is cut to the last byte.
        if (last == -1 || last >= size)
            last = size - 1;
        if (last < first)
            return false;
        ranges.front() = {first, last};
        return true;
    }

    void setUp(httplib::Server& server, Host host) {
        // Other pages have their ranges cleared, so the library sends their whole text bodies.
        server.Get(".*", [this, host](const httplib::Request& req, httplib::Response& res) {
            if (host == Host::Media && req.path.rfind("/media/", 0) == 0)
                return serveVideo(req, res);
            ownRanges(req).clear();
            const Reply r = answer(host, req.target);
            res.status = r.status;
            res.set_content(r.body, "text/plain; charset=utf-8");
        });
        // Whatever else goes wrong (another method, a broken request line) is answered in words.
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            // Only answers without a body get one, so the 404 and 416 texts set above are kept.
            if (res.body.empty())
                res.set_content("error: HTTP " + std::to_string(res.status), "text/plain; charset=utf-8");
        });
        // A handler that throws, for example when MD5 is not available, gets a 500 with a text
        // body.
        server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            res.set_content("error: the server failed", "text/plain; charset=utf-8");
        });
    }

    static int bind(httplib::Server& server, int port, const char* what) {
        // Without the library's SO_REUSEPORT, so that a second server on a port in use fails.
        server.set_socket_options([](int sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        const std::string host = "127.0.0.1";
        // Port 0 lets the system choose and returns the chosen port; a fixed port is returned as
        // given, or gives -1 when binding fails.
        const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
        if (bound <= 0)
            throw std::runtime_error(std::string("cannot listen on 127.0.0.1:") + std::to_string(port) + " for the " +
                                     what);
        return bound;
    }
};

// Only the data and options are stored; nothing listens until start.
DemoServer::DemoServer(DemoData data, Options options)
    : d(std::make_unique<Impl>(std::move(data), std::move(options))) {}

// stop also works when start never ran, because it joins only threads that are joinable.
DemoServer::~DemoServer() {
    stop();
}

void DemoServer::start() {
    // The video is checked once here; serveVideo checks again on each request.
    if (!std::ifstream(d->options.videoFile, std::ios::binary))
        throw std::runtime_error("cannot read the video " + d->options.videoFile);
    if (!d->options.logPath.empty()) {
        d->log.open(d->options.logPath, std::ios::trunc);
        if (!d->log)
            throw std::runtime_error("cannot write the request log " + d->options.logPath);
    }
    d->setUp(d->school, Host::School);
    d->setUp(d->media, Host::Media);
    // Both binds happen before either thread starts, so a port in use throws from start and no
    // thread is left running.
    d->boundSchoolPort = Impl::bind(d->school, d->options.schoolPort, "school server");
    d->boundMediaPort = Impl::bind(d->media, d->options.mediaPort, "media host");
    auto serve = [](httplib::Server& server, std::atomic<bool>& ended) {
        // ended is set once listening returns, whether after a stop or because it failed, so the
        // wait below cannot hang on a server that never runs.
        server.listen_after_bind();
        ended = true;
    };
    d->schoolThread = std::thread(serve, std::ref(d->school), std::ref(d->schoolEnded));
    d->mediaThread = std::thread(serve, std::ref(d->media), std::ref(d->mediaEnded));
    // A stop before a server runs would be lost and leave its thread serving.
    while (!(d->school.is_running() || d->schoolEnded) || !(d->media.is_running() || d->mediaEnded))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void DemoServer::stop() {
    // Both servers are stopped before either join, so neither join waits on a server that is still
    // listening.
    d->school.stop();
    d->media.stop();
    if (d->schoolThread.joinable())
        d->schoolThread.join();
    if (d->mediaThread.joinable())
        d->mediaThread.join();
}

// This stays 0 until start has bound the school server.
int DemoServer::schoolPort() const {
    return d->boundSchoolPort;
}
int DemoServer::mediaPort() const {
    return d->boundMediaPort;
}

// Answers a target as its host would, through the same page table, lock and log, but without going
// through HTTP.
Reply DemoServer::answer(Host host, const std::string& target) {
    return d->answer(host, target);
}

} // namespace demo
