#include "loader/part_reader.hpp"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "loader/gedcom_line.hpp"
#include "loader/structured_scanner.hpp"
#include "model/person_table.hpp"
#include "text/parallel_tasks.hpp"
#include "text/text_file.hpp"

namespace kintaly::loader {

namespace {

// The lines of a part end to end, each followed by a line feed (no line holds one), and, once
// scanned, its table.
struct Part {
    std::string lines;
    std::unique_ptr<PersonTable> table;
    std::unique_ptr<StructuredScan> scan;
    StructuredScan::JoinPlan plan;
    bool scanned = false;
};

// A level-0 line: a part may begin there, as no state of the scan crosses it.
bool opensRecord(std::string_view line, GedcomLine& parsed) {
    return parseGedcomLine(line, parsed) && parsed.level == 0;
}

// The line at `at` of lines ended by line feeds, cut as the reader cuts a line.
std::string_view lineAt(std::string_view lines, std::size_t at) {
    std::size_t end = lines.find('\n', at);
    return lines.substr(at, std::min(end - at, text::longestLine));
}

// A thread that maps the memory the next joins will write, ahead of them: the joins go one at a
// time, and the system's work of a first touch would be theirs. Only the last request counts.
class MemoryAhead {
  public:
    MemoryAhead() : mapper_([this] { run(); }) {}
    MemoryAhead(const MemoryAhead&) = delete;
    MemoryAhead& operator=(const MemoryAhead&) = delete;
    ~MemoryAhead() {  // then the mapper, the last member, is joined
        {
            std::lock_guard guard(mutex_);
            done_ = true;
        }
        asked_.notify_one();
    }
    // What is still to be mapped becomes what `fill` adds.
    template <typename Fill>
    void ask(Fill&& fill) {
        {
            std::lock_guard guard(mutex_);
            room_.clear();
            fill(room_);
        }
        asked_.notify_one();
    }

  private:
    void run() {
        std::vector<model::SpareBytes> now;
        for (;;) {
            {
                std::unique_lock guard(mutex_);
                asked_.wait(guard, [&] { return done_ || !room_.empty(); });
                if (room_.empty()) return;
                now.swap(room_);
                room_.clear();
            }
            for (model::SpareBytes bytes : now) model::prefault(bytes);
        }
    }
    std::mutex mutex_;
    std::condition_variable asked_;
    std::vector<model::SpareBytes> room_;  // under mutex_
    bool done_ = false;                    // under mutex_: nothing more will be asked
    std::jthread mapper_;
};

void scanPart(Part& part, text::Charset charset) {
    part.table = std::make_unique<PersonTable>();
    part.table->clear(part.lines.size() / 128);
    part.table->charset = charset;
    part.table->personEvents.reserve(part.lines.size() / 64);
    part.scan = std::make_unique<StructuredScan>(*part.table, true);
    const ScanEvents none;
    std::string_view lines = part.lines;
    for (std::size_t at = 0; at < lines.size();) {  // every line ends in a line feed
        std::size_t end = lines.find('\n', at);
        part.scan->line(lines.substr(at, std::min(end - at, text::longestLine)), none);
        at = end + 1;
    }
    part.scan->endPart();
}

}  // namespace

bool readInParts(PersonTable& t, text::InputFile& in, const LoadProgress& report,
                 const LoadSplit& split) {
    // Each part's table is made and freed on a thread: its blocks are kept for the next parts
    // rather than mapped and unmapped each time (an unmap stops every core of the load), which
    // also holds less memory in all.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    StructuredScan whole(t);
    // Parts are joined in file order as soon as every part before them is planned, while the
    // reader goes on adding parts and the other threads scanning them.
    std::mutex joining, listing;  // the plans; the list of parts and their flags
    std::deque<Part> parts;       // grows at the back; elements never move
    std::size_t joined = 0;       // under listing: the parts planned
    std::condition_variable partJoined;
    std::atomic<long long> personsJoined{0};
    std::atomic<bool> exact{true};
    MemoryAhead memoryAhead;
    // Parts are planned one at a time in file order (under joining) and copied side by side;
    // a copy holds `moving` shared, a plan that must grow the columns holds it alone.
    std::shared_mutex moving;
    std::deque<Part*> planned;  // under listing: to be copied
    std::size_t copied = 0;     // under listing
    auto planScanned = [&] {    // under joining
        for (;;) {
            Part* next = nullptr;
            {
                std::lock_guard list(listing);
                if (joined < parts.size() && parts[joined].scanned) next = &parts[joined];
            }
            if (!next) break;
            if (!whole.roomFor(*next->scan)) {
                std::unique_lock alone(moving);
                whole.makeRoomFor(*next->scan);
            }
            whole.planJoin(*next->scan, next->plan);
            memoryAhead.ask(
                [&](std::vector<model::SpareBytes>& room) { whole.spareRoom(2, room); });
            personsJoined = t.personCount;
            std::lock_guard list(listing);
            ++joined;
            planned.push_back(next);
        }
    };
    auto copyPlanned = [&] {  // whether there was a part to copy
        Part* part = nullptr;
        {
            std::lock_guard list(listing);
            if (planned.empty()) return false;
            part = planned.front();
            planned.pop_front();
        }
        {
            std::shared_lock copying(moving);
            whole.copyJoined(*part->scan, part->plan);
        }
        part->scan.reset();
        part->table.reset();
        part->plan = {};
        {
            std::lock_guard list(listing);
            ++copied;
        }
        partJoined.notify_one();
        return true;
    };
    // Buffers of lines scanned, kept for the next parts while the file is read: their memory
    // is touched once.
    std::vector<std::string> spare;
    bool allRead = false;  // under listing
    bool failed = false;   // under listing: a part's scan or join threw
    auto scanAndJoin = [&](Part* part) {
        try {
            scanPart(*part, t.charset);
            if (part->table->eventTags.size() > UINT16_MAX) exact = false;
            {
                std::lock_guard guard(listing);
                part->scanned = true;
                part->lines.clear();
                if (!allRead) spare.push_back(std::move(part->lines));
                std::string().swap(part->lines);
            }
            // One thread plans at a time, and copies what it planned unless others have; a
            // thread that finds the plans taken copies, else goes back to scanning. A part
            // scanned while the plans were taken is planned by the planning thread, which looks
            // once more after.
            for (;;) {
                bool planning = false;
                {
                    std::unique_lock guard(joining, std::try_to_lock);
                    if (guard) {
                        planning = true;
                        planScanned();
                    }
                }
                if (copyPlanned()) continue;
                if (!planning) return;
                std::lock_guard list(listing);
                if (joined == parts.size() || !parts[joined].scanned) return;
            }
        } catch (...) {
            {
                std::lock_guard list(listing);
                failed = true;
            }
            partJoined.notify_all();
            throw;
        }
    };

    // The reader waits while some parts are read but not yet copied: each holds its lines and
    // a table. Nearly a part a thread keeps every thread scanning while the plans go one at a
    // time (fewer left threads waiting: 0.30 against 0.26 s on 15 threads); more cost memory
    // and save nothing.
    const std::size_t threads = split.threads;
    const std::size_t unjoined = std::max(threads / 2 + 2, threads - 2);
    text::TaskQueue queue(split.threads, unjoined - 1);
    auto newPart = [&] {
        std::unique_lock guard(listing);
        partJoined.wait(guard, [&] { return failed || parts.size() - copied < unjoined; });
        Part& part = parts.emplace_back();
        if (!spare.empty()) {
            part.lines = std::move(spare.back());
            spare.pop_back();
        }
        part.lines.reserve(split.partBytes + split.partBytes / 8);
        return &part;
    };
    Part* current = newPart();
    GedcomLine parsed;
    auto cut = [&] {
        Part* full = current;
        queue.add([&scanAndJoin, full] { scanAndJoin(full); });
        current = newPart();
        if (report.persons) report.persons(personsJoined, false, false);
    };
    // Whole lines, each with its line feed: cut before the first record that opens once the
    // part holds partBytes.
    auto addLines = [&](std::string_view lines) {
        while (!lines.empty()) {
            std::size_t from = current->lines.size() >= split.partBytes
                                   ? 0
                                   : split.partBytes - current->lines.size();
            if (from >= lines.size()) break;
            if (from > 0) from = lines.find('\n', from - 1) + 1;  // the next line's start
            std::size_t at = from;
            while (at < lines.size() && !opensRecord(lineAt(lines, at), parsed))
                at = lines.find('\n', at) + 1;
            if (at >= lines.size()) break;
            current->lines.append(lines.substr(0, at));
            lines.remove_prefix(at);
            cut();
        }
        current->lines.append(lines);
    };
    // As readSomeLines hands the lines over: blocks of lines ended by LF as they stand, other
    // lines one by one.
    int untilReported = 2048;
    while (!text::atEnd(in)) {
        if (std::string_view block = text::takeLineBlock(in); !block.empty()) {
            addLines(block);
            continue;
        }
        for (int n = 0; n < 4096 && !text::atEnd(in) && !text::lineBlockAhead(in); ++n) {
            std::string_view line = text::readLine(in, false);
            if (current->lines.size() >= split.partBytes && opensRecord(line, parsed)) cut();
            current->lines.append(line);
            current->lines.push_back('\n');
            if (--untilReported == 0) {
                untilReported = 2048;
                if (report.persons) report.persons(personsJoined, false, false);
            }
        }
    }
    // The last line: whether it began a person (not counted before it) or a family.
    bool lastPerson = false, lastFamily = false, anyLine = !current->lines.empty();
    std::string_view all = current->lines;
    std::size_t lastLine = anyLine ? all.rfind('\n', all.size() - 2) + 1 : 0;  // npos + 1 is 0
    if (anyLine && opensRecord(lineAt(all, lastLine), parsed)) {
        lastPerson = parsed.word == tagWord("INDI");
        lastFamily = parsed.word == tagWord("FAM");
    }
    queue.add([&scanAndJoin, current] { scanAndJoin(current); });
    {
        std::lock_guard list(listing);
        allRead = true;
        std::vector<std::string>().swap(spare);
    }
    queue.finish();
    {
        std::lock_guard guard(joining);
        planScanned();
    }
    while (copyPlanned()) {
    }
    if (!exact) return false;
    // The parts' tables are freed by now, in pieces the threads' heaps keep: given back before
    // the links are made, the load's peak is the table's and theirs, not the parts' as well.
    malloc_trim(0);
    whole.finish(split.threads);
    t.personTotal = t.personCount;
    // The reports a scan on one thread makes, in their order.
    if (t.personCount > 0 && report.stage) report.stage(LoadStage::firstPerson);
    if (!t.families.empty() && report.familyReached) report.familyReached();
    if (anyLine && report.persons)
        report.persons(t.personCount - (lastPerson ? 1 : 0), true, lastFamily);
    return true;
}

}  // namespace kintaly::loader
