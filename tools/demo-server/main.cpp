// The demo school's server and media host on loopback, for trying the client by hand.
#include "DemoServer.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

namespace {

// The options, each with the value that a run without it takes.
std::string usage(const demo::Options& d, const std::string& dataFile) {
    const std::pair<const char*, std::string> options[] = {
        {"--school-port N  the school server's port, 0 for any free one", std::to_string(d.schoolPort)},
        {"--media-port N   the media host's port, 0 for any free one", std::to_string(d.mediaPort)},
        {"--data FILE      the students and classes", dataFile},
        {"--salt TEXT      the client build's PASSWORD_SALT", d.salt},
        {"--key1 TEXT      the client build's MOVIE_TOKEN_KEY1", d.tokenKey1},
        {"--key2 TEXT      the client build's MOVIE_TOKEN_KEY2", d.tokenKey2},
        {"--video FILE     the clip served as every lesson part", d.videoFile},
        {"--log FILE       a line for every request received", d.logPath + " in the current folder"},
    };
    std::string text = "usage: kestrova-demo-server [OPTION VALUE]...\n"
                       "Serves the demo school on 127.0.0.1 until interrupted.\n";
    for (const auto& [option, value] : options)
        text += "  " + std::string(option) + " (default: " + value + ")\n";
    return text;
}

// Accepts only a whole decimal number in 0..65535: "8080x" stops with used 4 of 5 characters,
// "70000" is out of range, and "abc" or an overflow makes stoi throw, which is caught. Each of
// these ends the process with status 2, the same status as a usage error, so the caller never
// receives a bad port.
int port(const std::string& text) {
    try {
        size_t used = 0;
        const int p = std::stoi(text, &used);
        if (used == text.size() && p >= 0 && p <= 65535)
            return p;
    } catch (const std::exception&) {
    }
    std::cerr << "not a port: " << text << "\n";
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    demo::Options options;
    options.videoFile = KESTROVA_SAMPLE_VIDEO;
    options.logPath = "demo-requests.log";
    std::string dataFile = KESTROVA_DEMO_DATA;
    // The help is built before any flag is read, so it shows the built-in defaults and not the
    // values given on this command line.
    const std::string help = usage(options, dataFile);
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::cout << help;
            return 0;
        }
        // Every flag except the help flags takes a value, so a flag given as the last argument
        // prints the usage and exits with status 2.
        if (i + 1 >= argc) {
            std::cerr << help;
            return 2;
        }
        // The value is taken before the flag is checked, so an unknown flag also uses up the next
        // argument before it is rejected. A repeated flag overwrites the earlier value.
        const std::string value = argv[++i];
        if (flag == "--school-port")
            options.schoolPort = port(value);
        else if (flag == "--media-port")
            options.mediaPort = port(value);
        else if (flag == "--data")
            dataFile = value;
        else if (flag == "--salt")
            options.salt = value;
        else if (flag == "--key1")
            options.tokenKey1 = value;
        else if (flag == "--key2")
            options.tokenKey2 = value;
        else if (flag == "--video")
            options.videoFile = value;
        else if (flag == "--log")
            options.logPath = value;
        else {
            std::cerr << help;
            return 2;
        }
    }

    // The servers' threads inherit the mask, so the signals reach only sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This must run before server.start() creates any thread, or a thread could receive SIGINT,
    // whose default action ends the process without server.stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // A failure in loading, construction or start is reported below with exit status 1. The
        // DemoServer takes its DemoData by value, so data stays here for listing the students.
        const demo::DemoData data = demo::loadDemoData(dataFile);
        demo::DemoServer server(data, options);
        server.start();
        std::cout << "school server: http://127.0.0.1:" << server.schoolPort() << "/\n"
                  << "media host:    http://127.0.0.1:" << server.mediaPort() << "/\n"
                  << "request log:   " << (options.logPath.empty() ? "(none)" : options.logPath) << "\n\n"
                  << "Students (number, password, name):\n";
        for (const auto& s : data.students)
            std::cout << "  " << s.number << "  " << s.password << "  " << s.name
                      << (s.about.empty() ? "" : "  - " + s.about) << "\n";
        // endl flushes, so a script reading standard output sees "ready" only after both ports are
        // bound.
        std::cout << "\nready" << std::endl;
        int signal = 0;
        // This blocks until SIGINT or SIGTERM is pending. Which one arrived is not used.
        sigwait(&stopSignals, &signal);
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << "kestrova-demo-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
