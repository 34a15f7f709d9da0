#pragma once

#include <string>
#include <vector>

// What the demo school knows: its students and its classes with their weeks. Loaded once from a
// JSON file; the server copies what changes (points, devices) into its own state.
namespace demo {

struct Week {
    std::string id;                 // decimal week id
    std::string title;              // shown on the week row
    std::string date;               // an extra field of the row, not read by the client
    std::string status;             // "1" to "6" or any other text
    bool paid = false;              // watching costs a point
    std::string note;               // free text, "<br/>" for a line break
    std::vector<std::string> parts; // movie file ids, one to ten
};

struct SchoolClass {
    std::string group; // group id, the first part of the class key
    std::string id;    // class id, the second part
    std::string name;
    std::vector<Week> weeks;
};

struct Enrolment {
    std::string classId;
    int points = 0;
};

struct Student {
    std::string number;
    std::string password;
    std::string name;
    std::string about;                // a line for the demo's list of students
    std::vector<std::string> devices; // adapter addresses registered before the demo starts
    std::vector<Enrolment> classes;
};

struct DemoData {
    std::vector<Student> students;
    std::vector<SchoolClass> classes;

    const Student* student(const std::string& number) const;
    const SchoolClass* schoolClass(const std::string& id) const;
    const Week* week(const std::string& classId, const std::string& weekId) const;
    bool knowsMovie(const std::string& fileId) const;
};

// Whether a text is one or more decimal digits and nothing else.
bool isDigits(const std::string& s);

// Reads and checks a data file; throws std::runtime_error naming the fault.
DemoData loadDemoData(const std::string& path);
// The same from the file's text, for tests.
DemoData parseDemoData(const std::string& json);

} // namespace demo
