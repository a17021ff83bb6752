// The preview's pages, laid out as they are asked for and a few of them kept.
#include "reports/ReportLayout.h"

#include "reports/private/ReportPasses_p.h"

#include <algorithm>

namespace reports {

namespace {
constexpr size_t kKeptPages = 24;
} // namespace

PagedReport::PagedReport(Template t, OpenRows open, QDateTime printedAt, QString title)
    : t_(std::move(t)), open_(std::move(open)), printedAt_(std::move(printedAt)), title_(std::move(title)) {
    // Sums shown ahead of their rows need a first pass before any page can be shown.
    if (PageStream::needsTotalsAhead(t_)) {
        Counted counted = detail::countPages(t_, open_, printedAt_, {});
        count_ = counted.pages;
        totals_ = std::move(counted.totals);
    }
    restart(1);
}

PagedReport::~PagedReport() = default;

QSizeF PagedReport::pageMm() const {
    return t_.pageSizeMm();
}

const std::vector<FontSpec>& PagedReport::fonts() const {
    return t_.fonts;
}

void PagedReport::restart(int drawFrom) {
    stream_.reset(); // one pass at a time on the connection
    stream_ = std::make_unique<PageStream>(t_, open_(), printedAt_, totals_ ? &*totals_ : nullptr);
    stream_->setDrawFrom(drawFrom);
    handed_ = 0;
}

int PagedReport::pagesKnown() const {
    return count_ ? *count_ : handed_;
}

void PagedReport::keep(int index, PageOps ops) {
    kept_[index] = std::move(ops);
    touch(index);
}

// A page laid out ahead is kept only while there is room: pushing out the page
// on the screen would have it laid out again from a new pass, and the pass
// laying out ahead would then start over and over.
void PagedReport::keepAhead(int index, PageOps ops) {
    if (kept_.size() >= kKeptPages) return;
    kept_[index] = std::move(ops);
    recent_.insert(recent_.begin(), index); // the first to go when a page is asked for
}

std::optional<Counted> PagedReport::counted() const {
    if (!count_) return std::nullopt;
    Counted c;
    c.pages = *count_;
    c.totals = totals_;
    return c;
}

void PagedReport::touch(int index) {
    recent_.erase(std::remove(recent_.begin(), recent_.end(), index), recent_.end());
    recent_.push_back(index);
    while (recent_.size() > kKeptPages) {
        kept_.erase(recent_.front());
        recent_.erase(recent_.begin());
    }
}

void PagedReport::release() {
    stream_.reset();
}

void PagedReport::resume() {
    const int was = handed_;
    restart(was + 1);
    while (handed_ < was && stream_->next(nullptr))
        ++handed_;
}

void PagedReport::learn(const Counted& c) {
    if (count_ || c.cancelled || c.pages < pagesKnown()) return;
    count_ = c.pages;
}

bool PagedReport::pull(PageOps* ops) {
    if (!stream_) resume();
    if (!stream_->next(ops)) {
        count_ = handed_;
        return false;
    }
    ++handed_;
    return true;
}

const PageOps* PagedReport::page(int index) {
    if (index < 0 || (count_ && index >= *count_)) return nullptr;
    if (kept_.find(index) == kept_.end()) {
        // Behind the stream and no longer kept: a new pass that only counts up to it.
        if (index < handed_) restart(index + 1);
        while (handed_ <= index) {
            PageOps ops;
            if (!pull(&ops)) return nullptr;
            if (handed_ - 1 >= index || !ops.empty()) keep(handed_ - 1, std::move(ops));
        }
    }
    touch(index);
    return &kept_[index];
}

bool PagedReport::layOutMore() {
    if (count_ && handed_ >= *count_) return false;
    PageOps ops;
    if (!pull(&ops)) return false;
    keepAhead(handed_ - 1, std::move(ops));
    return true;
}

} // namespace reports
