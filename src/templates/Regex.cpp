/*
 * Runs PCRE2 patterns over byte text and hands out the matches one at a time. A RegexScan takes
 * its compiled pattern from the calling thread's cache, which compiles it on a miss, and owns a
 * match data block that Next refills and Group reads. Group therefore describes the latest
 * successful Next and is empty before the first match and after the last. The cache and the match
 * context with its JIT stack exist once per thread, so they need no lock. A bad pattern throws in
 * the constructor, a failed search in Next, both as RegexError.
 */
#include "templates/Regex.h"

// Must come before pcre2.h, which uses it to map the generic names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace corvane {
namespace {

// Without PCRE2_DOLLAR_ENDONLY, "$" would also match just before a final line break.
constexpr std::uint32_t kCompileOptions = PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY;
// Group 0, the whole match, takes a slot too, so groups 0 to 14 need 15.
constexpr std::size_t kGroupSlots = kMaxRegexGroup + 1;
constexpr std::size_t kCacheCapacity = 256;
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 4 * 1024 * 1024;

using CodePtr = std::shared_ptr<const pcre2_code>;

PCRE2_SPTR Bytes(std::string_view text) {
    // PCRE2 wants a real pointer even for an empty text.
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

std::string PcreMessage(int errorCode) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(errorCode, buffer, sizeof buffer);
    // A negative length means an unknown code or a message too long for the buffer; the bare
    // number is reported then.
    if (length < 0) {
        return "PCRE2 error " + std::to_string(errorCode);
    }
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

CodePtr Compile(std::string_view pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(Bytes(pattern), pattern.size(), kCompileOptions, &errorCode,
                                     &errorOffset, nullptr);
    if (code == nullptr) {
        throw RegexError("regular expression error at offset " + std::to_string(errorOffset) +
                         ": " + PcreMessage(errorCode));
    }
    // Without JIT support the interpreter runs the same pattern.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    // The deleter frees the code when its last owner goes, be it the cache or a running scan.
    return CodePtr(code, [](const pcre2_code* c) { pcre2_code_free(const_cast<pcre2_code*>(c)); });
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// Least-recently-used compiled patterns of one thread.
class PatternCache {
public:
    CodePtr Get(std::string_view pattern) {
        // A hit moves its node to the front. Splicing relinks the node without copying it, so the
        // iterator in the index stays valid.
        if (const auto found = index_.find(pattern); found != index_.end()) {
            order_.splice(order_.begin(), order_, found->second);
            return found->second->second;
        }
        // Compile throws before anything is stored, so a bad pattern leaves the cache unchanged
        // and is compiled again on the next request.
        CodePtr code = Compile(pattern);
        order_.emplace_front(std::string(pattern), code);
        // The key must view the string inside the list node, not the caller's pattern, which may
        // be gone after this call.
        index_.emplace(order_.front().first, order_.begin());
        if (order_.size() > kCacheCapacity) {
            // The index entry goes first because its key views the text that pop_back destroys. A
            // scan still using the evicted pattern keeps it alive through its own CodePtr.
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        return code;
    }

private:
    using Entry = std::pair<std::string, CodePtr>;
    std::list<Entry> order_;
    std::unordered_map<std::string_view, std::list<Entry>::iterator, TextHash, std::equal_to<>>
        index_;
};

// Match context with a JIT stack large enough for lazy scans over whole pages.
class MatchResources {
public:
    MatchResources()
        : context_(pcre2_match_context_create(nullptr)),
          jitStack_(pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr)) {
        // If either allocation failed, matching goes on without this stack; PCRE2 also accepts a
        // null context.
        if (context_ != nullptr && jitStack_ != nullptr) {
            pcre2_jit_stack_assign(context_, nullptr, jitStack_);
        }
    }
    ~MatchResources() {
        pcre2_jit_stack_free(jitStack_);
        pcre2_match_context_free(context_);
    }
    MatchResources(const MatchResources&) = delete;
    MatchResources& operator=(const MatchResources&) = delete;

    pcre2_match_context* Context() const { return context_; }

private:
    pcre2_match_context* context_;
    pcre2_jit_stack* jitStack_;
};

PatternCache& ThreadCache() {
    thread_local PatternCache cache;
    return cache;
}

pcre2_match_context* ThreadMatchContext() {
    // One JIT stack must not serve two matches at the same time, hence one per thread.
    thread_local MatchResources resources;
    return resources.Context();
}

} // namespace

struct RegexScan::State {
    CodePtr code;
    std::string_view subject;
    pcre2_match_data* data = nullptr;
    std::size_t nextOffset = 0;
    std::size_t groupsSet = 0;
    bool finished = false;

    ~State() { pcre2_match_data_free(data); }
};

RegexScan::RegexScan(std::string_view pattern, std::string_view subject)
    : state_(std::make_unique<State>()) {
    // Holding a shared pointer keeps the code valid even if later patterns push it out of the
    // cache.
    state_->code = ThreadCache().Get(pattern);
    state_->subject = subject;
    state_->data = pcre2_match_data_create(kGroupSlots, nullptr);
    if (state_->data == nullptr) {
        throw RegexError("out of memory for regular expression match data");
    }
}

RegexScan::~RegexScan() = default;

bool RegexScan::Next() {
    State& s = *state_;
    // An offset equal to the size is still searched, since an empty match can lie at the very end.
    if (s.finished || s.nextOffset > s.subject.size()) {
        s.finished = true;
        s.groupsSet = 0;
        return false;
    }
    const int rc = pcre2_match(s.code.get(), Bytes(s.subject), s.subject.size(), s.nextOffset, 0,
                               s.data, ThreadMatchContext());
    // After a failure the scan is finished too: a further Next returns false instead of repeating
    // the error.
    if (rc < 0) {
        s.finished = true;
        s.groupsSet = 0;
        if (rc == PCRE2_ERROR_NOMATCH) {
            return false;
        }
        throw RegexError("regular expression match failed: " + PcreMessage(rc));
    }
    // rc 0: more groups than slots; the first kGroupSlots are all filled in.
    s.groupsSet = rc == 0 ? kGroupSlots : static_cast<std::size_t>(rc);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(s.data);
    const std::size_t start = ovector[0];
    const std::size_t end = ovector[1];
    // An empty match steps one byte on, or the same spot would match forever. "a*" over "baa"
    // matches empty at 0, then 1 to 3, then empty at 3; the offset becomes 4 and the scan ends.
    s.nextOffset = end > start ? end : start + 1;
    return true;
}

std::string_view RegexScan::Group(std::size_t n) const {
    // PCRE2 counts up to the highest group that took part. With "(a)|(b)", matching "a" sets 2
    // slots, so group 2 stops here; matching "b" sets 3, and group 1 is caught below as
    // PCRE2_UNSET.
    if (n >= state_->groupsSet) {
        return {};
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(state_->data);
    const PCRE2_SIZE start = ovector[2 * n];
    const PCRE2_SIZE end = ovector[2 * n + 1];
    if (start == PCRE2_UNSET || end < start) {
        return {};
    }
    // The result is a view into the subject, so it outlives later Next calls but not the subject.
    return state_->subject.substr(start, end - start);
}

bool RegexFound(std::string_view pattern, std::string_view subject) {
    RegexScan scan(pattern, subject);
    return scan.Next();
}

} // namespace corvane
