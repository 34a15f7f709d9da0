/*
 * Reads the demo school's JSON file into a DemoData and checks every field it takes, throwing
 * std::runtime_error with a "where" prefix on the first fault. parseDemoData reads the classes
 * before the students, so that each enrolment can be checked against the classes already read. It
 * rejects a second class id, a second week id within one class, a second student number and a
 * movie file id used twice anywhere. The lookup methods search linearly and return the first
 * match, which these checks make the only one. Texts that end up in answer rows are checked for
 * separators here, so the server can join them without escaping.
 */
#include "DemoData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace demo {

// An empty text is not digits, so an empty week id or movie file id is rejected.
bool isDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Only students already pushed are searched, so during parsing this also finds a repeated student
// number.
const Student* DemoData::student(const std::string& number) const {
    for (const auto& s : students)
        if (s.number == number)
            return &s;
    return nullptr;
}

// parseDemoData uses this on the classes read so far to find a class listed twice, and later to
// check that each enrolment names a known class.
const SchoolClass* DemoData::schoolClass(const std::string& id) const {
    for (const auto& c : classes)
        if (c.id == id)
            return &c;
    return nullptr;
}

// A week is found only inside the named class; the same week id in another class does not match.
const Week* DemoData::week(const std::string& classId, const std::string& weekId) const {
    const SchoolClass* c = schoolClass(classId);
    if (!c)
        return nullptr;
    for (const auto& w : c->weeks)
        if (w.id == weekId)
            return &w;
    return nullptr;
}

// Searches every part of every week of every class; the file ids are unique across all of them
// after parsing.
bool DemoData::knowsMovie(const std::string& fileId) const {
    for (const auto& c : classes)
        for (const auto& w : c.weeks)
            if (std::find(w.parts.begin(), w.parts.end(), fileId) != w.parts.end())
                return true;
    return false;
}

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error("demo data: " + where + ": " + what);
}

// A text field; ids may also be written as JSON numbers.
std::string text(const QJsonObject& o, const char* key, const std::string& where, bool required = true) {
    // A missing key gives an undefined value, while a key holding JSON null does not, so null
    // fails even when the field is optional.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        return v.toString().toStdString();
    // Only whole numbers pass: 12 becomes "12", while 12.5 fails because toInteger gives 12 and 12
    // != 12.5.
    if (v.isDouble() && v.toDouble() == double(v.toInteger()))
        return std::to_string(v.toInteger());
    if (v.isUndefined() && !required)
        return {};
    fail(where, std::string("\"") + key + "\" must be a text");
}

// The answers separate rows by "<br/>", fields by "," and the parts of a class key by ";", with
// no escape: a value that holds one of them would break the rows it is sent in.
void checkField(const std::string& value, const std::string& where, bool allowSemicolon = true) {
    // Class and group ids also refuse ";", because the client's class key is "group;class".
    if (value.find(',') != std::string::npos || value.find("<br/>") != std::string::npos ||
        (!allowSemicolon && value.find(';') != std::string::npos))
        fail(where, "\"" + value + "\" holds a separator");
}

QJsonArray array(const QJsonObject& o, const char* key, const std::string& where) {
    const QJsonValue v = o.value(QLatin1String(key));
    // A missing list reads as empty, so a file without "classes" or "weeks" gives none of them
    // rather than an error.
    if (v.isUndefined())
        return {};
    if (!v.isArray())
        fail(where, std::string("\"") + key + "\" must be a list");
    return v.toArray();
}

Week readWeek(const QJsonObject& o, const std::string& where) {
    Week w;
    w.id = text(o, "id", where);
    // The week id is checked before it is used in the "where" text of the later errors.
    if (!isDigits(w.id))
        fail(where, "week id \"" + w.id + "\" is not a decimal number");
    const std::string at = where + " week " + w.id;
    w.title = text(o, "title", at);
    w.date = text(o, "date", at, false);
    w.status = text(o, "status", at);
    // A missing or non-boolean "paid" reads as false, a free lesson.
    w.paid = o.value(QLatin1String("paid")).toBool();
    w.note = text(o, "note", at, false);
    checkField(w.title, at);
    checkField(w.date, at);
    checkField(w.status, at);
    for (const auto& p : array(o, "parts", at)) {
        // A part that is neither a text nor a number becomes "-1" via toInteger(-1) and then fails
        // the digit check; 42 becomes "42".
        std::string id = p.isString() ? p.toString().toStdString() : std::to_string(p.toInteger(-1));
        if (!isDigits(id))
            fail(at, "movie file id \"" + id + "\" is not a decimal number");
        w.parts.push_back(id);
    }
    // This checks only the upper bound; a week may still have no parts.
    if (w.parts.size() > 10)
        fail(at, "a lesson has at most ten parts");
    return w;
}

} // namespace

DemoData parseDemoData(const std::string& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    if (error.error != QJsonParseError::NoError)
        fail("offset " + std::to_string(error.offset), error.errorString().toStdString());
    if (!doc.isObject())
        fail("top", "must be an object");
    const QJsonObject top = doc.object();
    DemoData data;
    std::set<std::string> movies;
    // Entries of the list that are not objects become empty objects and then fail on their missing
    // "id".
    for (const auto& cv : array(top, "classes", "top")) {
        const QJsonObject o = cv.toObject();
        SchoolClass c;
        c.id = text(o, "id", "class");
        const std::string where = "class " + c.id;
        c.group = text(o, "group", where);
        c.name = text(o, "name", where);
        if (c.id.empty() || c.group.empty())
            fail(where, "the group and class ids must not be empty");
        checkField(c.id, where, false);
        checkField(c.group, where, false);
        checkField(c.name, where);
        // The check runs before this class is pushed, so it only finds earlier classes with the
        // same id.
        if (data.schoolClass(c.id))
            fail(where, "listed twice");
        for (const auto& wv : array(o, "weeks", where)) {
            Week w = readWeek(wv.toObject(), where);
            for (const auto& seen : c.weeks)
                if (seen.id == w.id)
                    fail(where, "week " + w.id + " listed twice");
            for (const auto& p : w.parts)
                if (!movies.insert(p).second)
                    fail(where, "movie file id " + p + " used twice");
            c.weeks.push_back(std::move(w));
        }
        data.classes.push_back(std::move(c));
    }
    for (const auto& sv : array(top, "students", "top")) {
        const QJsonObject o = sv.toObject();
        Student s;
        // The student is identified in errors by number only after that number has been read.
        s.number = text(o, "number", "student");
        const std::string where = "student " + s.number;
        s.password = text(o, "password", where);
        s.name = text(o, "name", where);
        s.about = text(o, "about", where, false);
        if (s.number.empty() || s.password.empty())
            fail(where, "the number and the password must not be empty");
        if (data.student(s.number))
            fail(where, "listed twice");
        for (const auto& d : array(o, "devices", where))
            s.devices.push_back(d.toString().toStdString());
        for (const auto& ev : array(o, "classes", where)) {
            const QJsonObject e = ev.toObject();
            // A missing or non-numeric "points" gives 0 points.
            Enrolment en{text(e, "class", where), e.value(QLatin1String("points")).toInt(0)};
            // This works because all classes were read before any student.
            if (!data.schoolClass(en.classId))
                fail(where, "no class " + en.classId);
            s.classes.push_back(en);
        }
        data.students.push_back(std::move(s));
    }
    return data;
}

DemoData loadDemoData(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // An unreadable file throws here, and the text's own faults are thrown by parseDemoData.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("demo data: cannot read " + path);
    return parseDemoData(file.readAll().toStdString());
}

} // namespace demo
