/*
 * Recovers settings rows from the raw bytes of a SQLite database and its write-ahead log, without
 * opening them through SQLite. readImage settles the page size, lays the log's committed pages
 * over the file's own, and looks at each page from 2 up that is not on the free list. It does not
 * walk the tree from its root, so damaged inner pages do not hide intact leaves. Each leaf cell
 * passes through cellPayload, parseRecord and prefsRow, and one that fails any of them is dropped
 * alone. Pages and columns are views, so the bytes behind them must outlive them; the rows hold
 * copies.
 */
#include "engine/SettingsSalvage.h"

#include "engine/Utf8.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace vantor {

namespace {

// The layout read here is SQLite's documented file format: a 100-byte
// header on page 1, b-tree pages, records of serial types, the free list
// and the write-ahead log's frames.
constexpr std::string_view kMagic{"SQLite format 3\0", 16};
constexpr std::size_t kHeaderSize = 100;
constexpr unsigned char kTableLeaf = 0x0D;
constexpr std::size_t kPrefsColumns = 5;
// No settings row comes near this; a larger count is a damaged cell.
constexpr std::uint64_t kLargestPayload = 1u << 24;

// Reads a big-endian number of up to 4 bytes: 02 00 with width 2 gives 512. It checks no bounds,
// so the caller must know that the bytes are there.
std::uint32_t be(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Seven bits come from each byte while its top bit is set, so 81 00 gives 128. A ninth byte gives
// all eight of its bits, which makes 64 in total. `at` ends up past the number; false means the
// bytes ran out.
bool varint(std::string_view bytes, std::size_t& at, std::uint64_t& out) {
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= bytes.size()) return false;
        const auto c = static_cast<unsigned char>(bytes[at++]);
        if (i == 8) {
            out = (out << 8) | c;
            return true;
        }
        out = (out << 7) | (c & 0x7F);
        if (!(c & 0x80)) return true;
    }
    return false;
}

bool validPageSize(std::size_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// `text` serves both text and blobs and points into the payload, so a Column must not outlive the
// payload it was parsed from.
struct Column {
    enum class Type { Null, Integer, Real, Text, Blob } type = Type::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

std::optional<std::vector<Column>> parseRecord(std::string_view payload) {
    std::size_t at = 0;
    std::uint64_t headerSize = 0;
    // The header size counts its own bytes, so a value smaller than what was just read is damage.
    if (!varint(payload, at, headerSize) || headerSize > payload.size() || headerSize < at) return std::nullopt;
    std::vector<std::uint64_t> types;
    while (at < headerSize) {
        std::uint64_t type = 0;
        // Keeps a damaged header from growing the list without limit; prefsRow makes the exact
        // check of the column count.
        if (!varint(payload, at, type) || types.size() > kPrefsColumns) return std::nullopt;
        types.push_back(type);
    }
    std::size_t body = static_cast<std::size_t>(headerSize);
    std::vector<Column> columns;
    for (std::uint64_t type : types) {
        Column c;
        static constexpr std::size_t kIntWidth[] = {0, 1, 2, 3, 4, 6, 8};
        std::size_t width = 0;
        if (type >= 1 && type <= 6) {
            width = kIntWidth[type];
            if (body + width > payload.size()) return std::nullopt;
            std::uint64_t raw = 0;
            for (std::size_t i = 0; i < width; ++i) raw = (raw << 8) | static_cast<unsigned char>(payload[body + i]);
            // Moves the value's sign bit up to bit 63, so that the signed shift back copies it
            // downwards. One byte FE is 254 in `raw`; shifted by 56 and back it becomes -2.
            const unsigned shift = static_cast<unsigned>(64 - 8 * width);
            c.type = Column::Type::Integer;
            c.integer = static_cast<std::int64_t>(raw << shift) >> shift;  // sign-extended
        } else if (type == 7) {
            width = 8;
            if (body + width > payload.size()) return std::nullopt;
            std::uint64_t raw = 0;
            for (std::size_t i = 0; i < width; ++i) raw = (raw << 8) | static_cast<unsigned char>(payload[body + i]);
            // `raw` was put together from big-endian bytes, so it already holds the double's bit
            // pattern in the machine's own order.
            std::memcpy(&c.real, &raw, sizeof raw);
            c.type = Column::Type::Real;
        } else if (type == 8 || type == 9) {
            // Types 8 and 9 are the constants 0 and 1; they take no bytes in the body, so `width`
            // stays 0.
            c.type = Column::Type::Integer;
            c.integer = type == 9 ? 1 : 0;
        } else if (type >= 12) {
            // Odd types are text and even ones blobs: type 23 is text of (23 - 12) / 2 = 5 bytes,
            // and type 13 is empty text.
            width = static_cast<std::size_t>((type - 12) / 2);
            if (body + width > payload.size()) return std::nullopt;
            c.type = type % 2 == 1 ? Column::Type::Text : Column::Type::Blob;
            c.text = payload.substr(body, width);
        } else if (type != 0) {
            return std::nullopt;  // 10 and 11 are never written
        }
        body += width;
        columns.push_back(c);
    }
    // The columns must use up the payload exactly; bytes left over mean that the header was
    // misread.
    if (body != payload.size()) return std::nullopt;
    return columns;
}

// A prefs row as the store writes it: key, kind, ival, rval, sval.
std::optional<std::pair<std::string, SettingsStore::Value>> prefsRow(const std::vector<Column>& c) {
    using Type = Column::Type;
    // Leaves are read without knowing their table, so this shape check is also what keeps rows of
    // other tables out.
    if (c.size() != kPrefsColumns || c[0].type != Type::Text || !Utf8::isValid(c[0].text)) return std::nullopt;
    if (c[1].type != Type::Integer) return std::nullopt;
    std::string key(c[0].text);
    // The kind picks the column that holds the value: 1 reads ival, 2 rval and 3 sval. The other
    // two are not looked at.
    switch (c[1].integer) {
        case 1:
            if (c[2].type != Type::Integer || c[2].integer < std::numeric_limits<std::int32_t>::min() ||
                c[2].integer > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return std::pair{std::move(key), SettingsStore::Value{static_cast<std::int32_t>(c[2].integer)}};
        case 2:
            if (c[3].type == Type::Real)
                return std::pair{std::move(key), SettingsStore::Value{static_cast<float>(c[3].real)}};
            // SQLite may store a whole number in a real column as an integer, so 2.0 can come back
            // as 2.
            if (c[3].type == Type::Integer)
                return std::pair{std::move(key), SettingsStore::Value{static_cast<float>(c[3].integer)}};
            if (c[3].type == Type::Null)  // how SQLite keeps a NaN
                return std::pair{std::move(key), SettingsStore::Value{std::numeric_limits<float>::quiet_NaN()}};
            return std::nullopt;
        case 3:
            if (c[4].type != Type::Text || !Utf8::isValid(c[4].text)) return std::nullopt;
            return std::pair{std::move(key), SettingsStore::Value{std::string(c[4].text)}};
        default:
            return std::nullopt;
    }
}

// The pages of one database image: the newest committed copy of each in the
// log, else the file's own.
class Pages {
public:
    Pages(std::string_view file, std::size_t pageSize, std::size_t usable, std::map<std::uint32_t, std::string_view> logged)
        : file_(file), pageSize_(pageSize), usable_(usable), logged_(std::move(logged)) {}

    // Page numbers start at 1: with 4096-byte pages, page 3 begins at byte 8192. A page that does
    // not lie wholly inside the file comes back empty, so callers check the size before reading.
    std::string_view page(std::uint32_t number) const {
        if (number == 0) return {};
        if (const auto it = logged_.find(number); it != logged_.end()) return it->second;
        const std::size_t offset = static_cast<std::size_t>(number - 1) * pageSize_;
        if (offset + pageSize_ > file_.size()) return {};
        return file_.substr(offset, pageSize_);
    }
    std::uint32_t count() const {
        std::uint32_t n = static_cast<std::uint32_t>(file_.size() / pageSize_);
        // The log can hold pages past the end of the file, when the database has grown since its
        // last checkpoint.
        if (!logged_.empty()) n = std::max(n, logged_.rbegin()->first);
        return n;
    }
    std::size_t usable() const { return usable_; }

private:
    std::string_view file_;
    std::size_t pageSize_;
    std::size_t usable_;
    std::map<std::uint32_t, std::string_view> logged_;
};

// The whole payload of a cell whose start is at `at` of `page`, following
// its overflow pages; nothing when it does not hold together.
std::optional<std::string> cellPayload(const Pages& pages, std::string_view page, std::size_t at) {
    const std::size_t usable = pages.usable();
    std::uint64_t size = 0;
    std::uint64_t rowid = 0;
    if (!varint(page, at, size) || !varint(page, at, rowid) || size > kLargestPayload) return std::nullopt;
    const std::size_t total = static_cast<std::size_t>(size);
    // A payload above this size keeps only its first part in the leaf. With 4096 usable bytes
    // `most` is 4061 and `least` 489. For 5000 bytes, k is 489 + 4511 % 4092 = 908, which fits,
    // and the other 4092 fill one overflow page. For 4500 bytes, k is 4500, which is too large, so
    // 489 stay.
    const std::size_t most = usable - 35;
    std::size_t local = total;
    if (total > most) {
        const std::size_t least = ((usable - 12) * 32 / 255) - 23;
        const std::size_t k = least + ((total - least) % (usable - 4));
        local = k <= most ? k : least;
    }
    if (at + local > usable) return std::nullopt;
    std::string payload(page.substr(at, local));
    if (local == total) return payload;
    if (at + local + 4 > usable) return std::nullopt;
    std::uint32_t next = be(page, at + local, 4);
    // An overflow page starts with the number of the next one, 0 at the end of the chain. The hop
    // limit ends the walk however the links of a damaged chain run.
    for (std::uint32_t hops = 0; payload.size() < total && next != 0 && hops <= pages.count(); ++hops) {
        const std::string_view overflow = pages.page(next);
        if (overflow.size() < usable) return std::nullopt;
        payload.append(overflow.substr(4, std::min(usable - 4, total - payload.size())));
        next = be(overflow, 0, 4);
    }
    if (payload.size() != total) return std::nullopt;
    return payload;
}

// Page 1 holds the schema, never a prefs row: `number` is 2 or more.
void readLeaf(const Pages& pages, std::uint32_t number, SettingsSalvage::Rows& rows) {
    const std::string_view page = pages.page(number);
    if (page.size() < 8 || static_cast<unsigned char>(page[0]) != kTableLeaf) return;
    const std::size_t cells = be(page, 3, 2);
    const std::size_t pointers = 8;
    if (pointers + 2 * cells > pages.usable()) return;
    for (std::size_t i = 0; i < cells; ++i) {
        const std::size_t at = be(page, pointers + 2 * i, 2);
        // A cell can only lie behind the pointer array; a pointer into the header or the array
        // itself is damage, and only that cell is skipped.
        if (at < pointers + 2 * cells || at >= pages.usable()) continue;
        const std::optional<std::string> payload = cellPayload(pages, page, at);
        if (!payload) continue;
        const auto columns = parseRecord(*payload);
        if (!columns) continue;
        // The first row found for a key stays, so a duplicate on a later page does not replace it.
        if (auto row = prefsRow(*columns)) rows.try_emplace(std::move(row->first), std::move(row->second));
    }
}

// Pages on the free list: old copies of rows, not rows.
std::set<std::uint32_t> freePages(const Pages& pages, std::string_view header) {
    std::set<std::uint32_t> free;
    std::uint32_t trunk = be(header, 32, 4);
    // A trunk that is already in the set means the list loops, and the walk stops there.
    while (trunk != 0 && free.insert(trunk).second && free.size() <= pages.count()) {
        const std::string_view page = pages.page(trunk);
        if (page.size() < 8) break;
        // The leaf count is capped at what a page can hold, 1022 for 4096 usable bytes, so a
        // damaged count cannot read past the page.
        const std::size_t leaves = std::min<std::size_t>(be(page, 4, 4), (pages.usable() - 8) / 4);
        for (std::size_t i = 0; i < leaves; ++i) free.insert(be(page, 8 + 4 * i, 4));
        trunk = be(page, 0, 4);
    }
    return free;
}

// The log's committed pages, the last commit's copy of each; the page size
// in `pageSize` when the log names one.
std::map<std::uint32_t, std::string_view> loggedPages(std::string_view wal, std::size_t& pageSize) {
    std::map<std::uint32_t, std::string_view> committed;
    constexpr std::size_t kWalHeader = 32;
    constexpr std::size_t kFrameHeader = 24;
    if (wal.size() < kWalHeader) return committed;
    const std::uint32_t magic = be(wal, 0, 4);
    const std::size_t size = be(wal, 8, 4);
    if ((magic != 0x377f0682 && magic != 0x377f0683) || !validPageSize(size)) return committed;
    pageSize = size;
    const std::string_view salts = wal.substr(16, 8);
    std::map<std::uint32_t, std::string_view> pending;
    // A frame cut short at the end of the log is not read.
    for (std::size_t at = kWalHeader; at + kFrameHeader + size <= wal.size(); at += kFrameHeader + size) {
        // A frame of an earlier generation of the log ends what belongs to this one.
        if (wal.substr(at + 8, 8) != salts) break;
        pending.insert_or_assign(be(wal, at, 4), wal.substr(at + kFrameHeader, size));
        // A nonzero field here marks the last frame of a transaction, and only then do the pending
        // pages count. With frames for page 3, page 5 (commit) and page 3 again, the first two are
        // kept and the last is dropped.
        if (be(wal, at + 4, 4) != 0) {
            for (auto& [number, page] : pending) committed.insert_or_assign(number, page);
            pending.clear();
        }
    }
    return committed;
}

SettingsSalvage::Rows readWith(std::string_view file, std::size_t pageSize, std::size_t reserved,
                               const std::map<std::uint32_t, std::string_view>& logged) {
    SettingsSalvage::Rows rows;
    // SQLite requires at least 480 usable bytes a page. The limit also keeps the subtractions in
    // cellPayload from wrapping below zero.
    if (reserved + 480 > pageSize) return rows;
    const Pages pages(file, pageSize, pageSize - reserved, logged);
    std::set<std::uint32_t> skipped;
    const std::string_view first = pages.page(1);
    // Without a readable page 1 the free list is unknown, so nothing is skipped and old copies of
    // rows may be found too.
    if (first.size() >= kHeaderSize && first.substr(0, kMagic.size()) == kMagic) skipped = freePages(pages, first);
    for (std::uint32_t n = 2; n <= pages.count(); ++n)
        if (!skipped.contains(n)) readLeaf(pages, n, rows);
    return rows;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

SettingsSalvage::Rows SettingsSalvage::readImage(std::string_view file, std::string_view wal) {
    std::size_t pageSize = 0;
    const std::map<std::uint32_t, std::string_view> logged = loggedPages(wal, pageSize);
    std::size_t reserved = 0;
    const bool headerReads = file.size() >= kHeaderSize && file.substr(0, kMagic.size()) == kMagic;
    if (headerReads) {
        // The two-byte field cannot hold 65536, so the value 1 stands for it.
        const std::size_t stated = be(file, 16, 2) == 1 ? 65536 : be(file, 16, 2);
        // A page size from the log takes precedence, since the logged pages were cut with it.
        if (pageSize == 0 && validPageSize(stated)) pageSize = stated;
        reserved = static_cast<unsigned char>(file[20]);
    }
    if (pageSize != 0) return readWith(file, pageSize, reserved, logged);
    // The header is gone: the page size that finds the most rows is the one.
    Rows best;
    // Tries the eight powers of two with no reserved bytes. `logged` is empty here, because a log
    // that yields pages also sets the page size. On a tie the smaller size stays.
    for (std::size_t size = 512; size <= 65536; size *= 2) {
        Rows found = readWith(file, size, 0, logged);
        if (found.size() > best.size()) best = std::move(found);
    }
    return best;
}

SettingsSalvage::Rows SettingsSalvage::read(const std::filesystem::path& database) {
    const std::string file = fileBytes(database);
    std::filesystem::path log = database;
    log += "-wal";
    std::error_code ec;
    // A missing log, or an error while looking for it, counts as an empty one, and the file is
    // then read alone.
    const std::string wal = std::filesystem::is_regular_file(log, ec) ? fileBytes(log) : std::string();
    return readImage(file, wal);
}

}  // namespace vantor
