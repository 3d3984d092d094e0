/*
 * Narrows the funds flow to the requested period. reply() reads "timetype", gets the period's
 * first day from firstDay(), walks the command's fixture pages through FixtureStore::replyFor,
 * keeps the entries whose "createtime" day lies between that day and today, then cuts the kept
 * entries into the page the request asked for. The helpers in the unnamed namespace read request
 * numbers and convert between "YYYY-MM-DD" text and calendar days.
 */
#include "tools/platform-sim/FundsFlowPeriod.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <vector>

namespace sim {

namespace {

// The page size of the funds flow, when a request names none.
constexpr std::int64_t kPageSize = 12;
// Whatever the fixtures say, a list is never read past this many pages.
constexpr std::int64_t kMaxPages = 1000;

// A parameter counts only when its whole compared text parses as an integer: 12 and "12" give 12,
// while "12a", a missing key or non-object params give none.
std::optional<std::int64_t> number(const nlohmann::json& params, const char* key) {
    if (!params.is_object() || !params.contains(key)) return std::nullopt;
    const std::string text = FixtureStore::valueText(params[key]);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::chrono::year_month_day> readDay(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    // sscanf returns 4 when any character follows the day, so only an exact day is read. day.ok()
    // then rejects a day the month lacks, such as the 30th of February.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
    if (!day.ok()) return std::nullopt;
    return day;
}

std::string dayText(const std::chrono::year_month_day& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// The entry's day: the date part of its time.
std::string entryDay(const nlohmann::json& entry) {
    // Days are compared as fixed-width "YYYY-MM-DD" text. An entry without a string time gets "",
    // which sorts before any first day, so it is never kept.
    if (!entry.is_object()) return {};
    const auto time = entry.find("createtime");
    if (time == entry.end() || !time->is_string()) return {};
    return time->get<std::string>().substr(0, 10);
}

} // namespace

std::optional<std::string> FundsFlowPeriod::firstDay(std::int64_t timeType, const std::string& today) {
    const auto day = readDay(today);
    if (!day) return std::nullopt;
    using namespace std::chrono;
    if (timeType == 0) return dayText(year_month_day{sys_days{*day} - days{7}});
    if (timeType < 1 || timeType > 3) return std::nullopt;
    const year_month back = year_month{day->year(), day->month()} - months{timeType};
    const year_month_day monthEnd{back / std::chrono::last};
    // A day the earlier month lacks is clamped to that month's end: from the 31st, one month back
    // into a 30-day month gives its 30th.
    return dayText(day->day() > monthEnd.day() ? monthEnd : year_month_day{back / day->day()});
}

std::optional<nlohmann::json> FundsFlowPeriod::reply(const FixtureStore& fixtures, const nlohmann::json& params,
                                                     const std::string& today) {
    // A missing timetype reads as 4 (the whole list), so firstDay gives none and the caller
    // answers from the fixtures as they stand.
    const auto from = firstDay(number(params, "timetype").value_or(4), today);
    if (!from) return std::nullopt;

    // Every page of the record type, as the fixtures hold them.
    nlohmann::json ask = params;
    std::vector<nlohmann::json> kept;
    nlohmann::json first;
    std::int64_t seen = 0;
    for (std::int64_t page = 1; page <= kMaxPages; ++page) {
        ask["pageno"] = page;
        const auto got = fixtures.replyFor(command, ask);
        if (!got || !got->is_object()) break;
        if (page == 1) first = *got;
        else if (*got == first) break; // a page past the end answers with page 1
        const auto list = got->find(listKey);
        if (list == got->end() || !list->is_array() || list->empty()) break;
        for (const auto& entry : *list) {
            const std::string day = entryDay(entry);
            if (day >= *from && day <= today) kept.push_back(entry);
        }
        seen += static_cast<std::int64_t>(list->size());
        // A page without "totalrows" reads as 0, which ends the walk after its first page.
        if (seen >= number(*got, "totalrows").value_or(0)) break;
    }
    if (!first.is_object()) return std::nullopt;

    const std::int64_t size = std::max<std::int64_t>(1, number(params, "pagesize").value_or(kPageSize));
    const std::int64_t page = std::max<std::int64_t>(1, number(params, "pageno").value_or(1));
    nlohmann::json out = first;
    out["totalrows"] = kept.size();
    out[listKey] = nlohmann::json::array();
    const auto total = static_cast<std::int64_t>(kept.size());
    // With 25 kept entries and a size of 12, page 3 gives start 24 and end 25. Page 4 fails 3 <= 2
    // and gets an empty list.
    if (page - 1 <= total / size) { // so that the products below stay within the total
        const std::int64_t start = (page - 1) * size;
        const std::int64_t end = start + std::min(size, total - start);
        for (std::int64_t i = start; i < end; ++i) out[listKey].push_back(kept[static_cast<std::size_t>(i)]);
    }
    return out;
}

} // namespace sim
