// Command-line options of the bench programs: "--name value" pairs. A bad or
// unknown option is named on standard error and the program stops with 2.
#ifndef ZARVOK_BENCH_OPTIONS_H
#define ZARVOK_BENCH_OPTIONS_H

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace bench {

class Options {
public:
    // `known` maps each accepted option name (without "--") to its default.
    Options(int argc, char** argv, std::map<std::string, std::string> known)
        : values_(std::move(known)) {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg.rfind("--", 0) != 0 || values_.count(arg.substr(2)) == 0 || i + 1 >= argc) {
                Usage(argv[0], "bad option or missing value: " + arg);
            }
            values_[arg.substr(2)] = argv[++i];
        }
        program_ = argv[0];
    }

    std::string Text(const std::string& name) const { return values_.at(name); }

    // A whole number in [low, high].
    long Int(const std::string& name, long low, long high) const {
        const std::string& text = values_.at(name);
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || value < low || value > high) {
            Usage(program_, "--" + name + " needs a whole number from " + std::to_string(low) +
                                " to " + std::to_string(high) + ", not \"" + text + "\"");
        }
        return value;
    }

    // A number in [low, high].
    double Number(const std::string& name, double low, double high) const {
        const std::string& text = values_.at(name);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !(value >= low && value <= high)) {
            Usage(program_, "--" + name + " needs a number from " + std::to_string(low) + " to " +
                                std::to_string(high) + ", not \"" + text + "\"");
        }
        return value;
    }

private:
    [[noreturn]] void Usage(const std::string& program, const std::string& message) const {
        std::fprintf(stderr, "%s: %s\noptions:", program.c_str(), message.c_str());
        for (const auto& entry : values_) {
            std::fprintf(stderr, " --%s (default %s)", entry.first.c_str(),
                         entry.second.empty() ? "none" : entry.second.c_str());
        }
        std::fprintf(stderr, "\n");
        std::exit(2);
    }

    std::map<std::string, std::string> values_;
    std::string program_;
};

}  // namespace bench

#endif  // ZARVOK_BENCH_OPTIONS_H
