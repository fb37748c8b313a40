// Turns the report of a headless greedy run into docs/balance.md: the balance targets against the
// measured times, and the timeline of size-ups.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

using nlohmann::json;

namespace {

// A value that is not a number, such as a null milestone, reads as "never". The rest are written
// in the shortest form that fits: 42 gives "42.0 s" and 3725 gives "1:02:05".
std::string Clock(const json& seconds) {
    if (!seconds.is_number()) return "never";
    const double s = seconds.get<double>();
    char text[32];
    // Rounded before the form is chosen, so 59.6 becomes "1:00" and no field can show 60 seconds.
    const long whole = std::lround(s);
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else if (whole >= 60)
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

// The fallback decides how a missing measurement counts, so the caller picks it to suit its
// comparison.
double Number(const json& value, double otherwise) {
    return value.is_number() ? value.get<double>() : otherwise;
}

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The bold marks make a missed target stand out in the rendered Markdown table.
const char* Verdict(bool met) {
    return met ? "yes" : "**no**";
}

}  // namespace

int main(int argc, char** argv) {
    // The first argument is read as the report; the second is just quoted in the text as the
    // command to rerun. Exit code 2 means wrong usage, 1 an unusable report.
    if (argc != 3) {
        std::cerr << "usage: balance_table REPORT.json COMMAND\n"
                     "Prints the balance table of a headless greedy run's report as Markdown.\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    // With exceptions switched off a malformed or empty input comes back as a discarded value, so
    // it ends in the same message as a report without a bot's data.
    json r = json::parse(in, nullptr, false);
    if (r.is_discarded() || !r.is_object() || !r.contains("milestones") || !r.contains("purchases")) {
        std::cerr << "balance_table: " << argv[1] << " is not the report of a headless run with a bot\n";
        return 1;
    }
    const json& m = r["milestones"];
    const double shown = Number(m["panelShown"], 0);
    // A milestone that was not reached counts as infinitely late, so it fails each "at most" test
    // below without a case of its own.
    const double firstCart = Number(m["firstCart"], INFINITY);
    const double wait = Number(m["longestWithoutAffordable"]["seconds"], INFINITY);
    const double merge = Number(m["firstMerge"], INFINITY);
    const double sizeUp = Number(m["firstSizeUp"], INFINITY);
    const double lastRail = Number(m["lastRail"], INFINITY);
    // Needs a real number equal to zero: a missing price must not pass for a free cart.
    const bool freeCart = m["firstCartPrice"].is_number() && m["firstCartPrice"].get<double>() == 0;

    // The page is gathered in memory and written at the very end, so a value of the wrong type
    // stops the program before half a table reaches the output.
    std::ostringstream md;
    // The verdicts compare the raw seconds, not the rounded text: a last rail at 10800.4 s is
    // printed as 3:00:00 and still misses the three hours. The first cart is judged from the
    // moment the screen appeared: shown at 2.0 s, it may come up to 3.0 s.
    md << "# Default balance\n\n"
       << "Measured by `" << argv[2] << "`: the greedy bot (taps the view four times a second and presses "
       << "whatever paid upgrade is available: merge, then buy, then size-up, then income) plays "
       << Clock(r["gameSeconds"]) << " of game time from a fresh store at 60 frames a second. "
       << "Times count from the start of the run; the game screen appeared at " << Clock(m["panelShown"])
       << ". Rerun the command after changing anything under `assets/` and commit the new table.\n\n"
       << "| Target | Goal | Measured | Met |\n|---|---|---|---|\n"
       << "| First cart free and bought at once | price 0, within 1 s of the screen | price "
       << (m["firstCartPrice"].is_number() ? std::to_string(m["firstCartPrice"].get<int>()) : "-") << ", at "
       << Clock(m["firstCart"]) << " | " << Verdict(freeCart && firstCart <= shown + 1) << " |\n"
       << "| Longest stretch with nothing affordable | at most 60 s | " << Clock(wait) << " (from "
       << Clock(m["longestWithoutAffordable"]["from"]) << ") | " << Verdict(wait <= 60) << " |\n"
       << "| First merge | within 2 min | " << Clock(m["firstMerge"]) << " | " << Verdict(merge <= 120)
       << " |\n"
       << "| First size-up | between 5 and 15 min | " << Clock(m["firstSizeUp"]) << " | "
       << Verdict(sizeUp >= 300 && sizeUp <= 900) << " |\n"
       << "| Last rail reached | within 3 h | " << Clock(m["lastRail"]) << " | " << Verdict(lastRail <= 10800)
       << " |\n\n";

    md << "## Size-ups\n\n| Rail reached | At | Price |\n|---|---|---|\n";
    // The run starts on rail 1 and the number is raised before it is printed, so the first size-up
    // is listed as rail 2. Still 1 after the loop means there was no size-up.
    int rail = 1;
    for (const json& p : r["purchases"])
        if (p["what"] == "sizeUp")
            md << "| " << ++rail << " | " << Clock(p["t"]) << " | " << p["price"].get<double>() << " |\n";
    if (rail == 1) md << "| - | never | - |\n";

    md << "\n## At the end of the run\n\n| What | Value |\n|---|---|\n"
       << "| Carts bought | " << m["cartCount"] << " |\n"
       << "| Merges | " << m["mergeCount"] << " |\n"
       << "| Income steps | " << m["incomeCount"] << " (multiplier x"
       << Fixed(Number(r["prefs"]["IncomeX"], 1)) << ") |\n"
       << "| Levels completed | " << r["levelsCompleted"] << " |\n"
       << "| Balance | " << std::llround(Number(r["money"], 0)) << " |\n"
       << "| Earned in total | " << std::llround(Number(r["earned"], 0)) << " |\n"
       << "| Train, head to tail | ";
    // The space goes before each level but the first: levels 3, 1 and 0 give "3 1 0".
    for (std::size_t i = 0; i < r["train"].size(); ++i) md << (i ? " " : "") << r["train"][i]["level"];
    md << " |\n"
       << "| Wall time of the run | " << Clock(r["wallSeconds"]) << " |\n";
    std::cout << md.str();
    return 0;
}
