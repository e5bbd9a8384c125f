/*
 * Draws the pictures of the chosen jobs, with their names, on PNG pages. The jobs are filtered by
 * source path, the cache gives their outputs, and these are grouped by the stem of the source
 * file. For each group, the frames and picture files are decoded into one list and laid out by a
 * page writer of its own. A page is written only when it is full or when finish() is called, so
 * each group has to end with that call.
 */
#include "assembly/ContactSheets.h"

#include <fmt/core.h>

#include <algorithm>
#include <set>

#include "core/Files.h"

namespace pack {
namespace {

constexpr int kPageWidth = 1800, kPageHeight = 1400, kGap = 8, kNameHeight = 16;
constexpr int kTallPicture = 400;  // these come last, so that they leave no gaps among the small ones
constexpr double kLargestHeight = 1000, kLetterWidth = 6.2;

/// Lays pictures out in rows and starts a new page whenever one is full.
class Pages {
public:
    Pages(std::string prefix, std::vector<std::string>& paths) : prefix_(std::move(prefix)), paths_(paths) {}

    void add(const std::string& name, const Image& image) {
        // The zoom is never above 1, so small pictures keep their size. An image of 3568 by 1000
        // pixels gets min(1, 1, 1784 / 3568) = 0.5.
        const double zoom = std::min({1.0, kLargestHeight / image.height, (kPageWidth - 2.0 * kGap) / image.width});
        // A long name may need more room than its picture: 20 letters reserve 124 pixels even
        // under a 32 pixel icon.
        const int width = std::max(image.width * zoom, name.size() * kLetterWidth);
        const int height = image.height * zoom + kNameHeight;
        // bottom_ is the lowest edge of all that is on the page, not just of the last picture, so
        // a new row clears the tallest one above it.
        if (x_ + width > kPageWidth) x_ = kGap, y_ = bottom_;
        if (y_ + height > kPageHeight) finish();

        // The canvas points at the pixels of page_, and finish() replaces these, so it may only be
        // made after that call.
        const Canvas canvas(page_);
        drawImage(canvas, image, x_, y_ + kNameHeight, image.width * zoom, image.height * zoom);
        cairo_set_source_rgb(canvas, 1, 1, 1);
        cairo_set_font_size(canvas, 11);
        cairo_move_to(canvas, x_, y_ + 11);
        cairo_show_text(canvas, name.c_str());
        x_ += width + kGap;
        bottom_ = std::max(bottom_, y_ + height + kGap);
    }

    void finish() {
        // Nothing has been drawn since the last page, so no blank page is written.
        if (bottom_ == kGap) return;
        paths_.push_back(prefix_ + (++count_ > 1 ? fmt::format("-{}.png", count_) : ".png"));
        // bottom_ includes a gap below the last row and can pass the page's end: a row that ends
        // at 1400 gives 1408.
        writeFile(paths_.back(), encodePng(page_.cropped({0, 0, kPageWidth, std::min(bottom_, kPageHeight)})));
        page_ = blankPage();
        x_ = y_ = bottom_ = kGap;
    }

private:
    static Image blankPage() {
        Image page(kPageWidth, kPageHeight);
        std::ranges::fill(page.pixels, 0xff62805a);
        return page;
    }

    std::string prefix_;
    std::vector<std::string>& paths_;
    Image page_ = blankPage();
    int x_ = kGap, y_ = kGap, bottom_ = kGap, count_ = 0;
};

using Pictures = std::vector<std::pair<std::string, Image>>;

/// A picture that is both a frame and a file is taken once.
void collect(const Output& output, Pictures& pictures) {
    std::set<std::string> shown;
    for (const auto& frame : output.frames) {
        shown.insert(frame.name);
        pictures.emplace_back(fileStem(frame.name), decodeImage(frame.png));
    }
    for (const auto& [path, bytes] : output.files) {
        if ((path.ends_with(".png") || path.ends_with(".jpg")) && !shown.contains(fileName(path)))
            pictures.emplace_back(fileStem(path), decodeImage(bytes));
    }
}

}  // namespace

std::vector<std::string> drawContactSheets(const Plan& plan, const Cache& cache, const std::string& only,
                                           const std::string& folder) {
    std::vector<Job> jobs = plan.jobs();
    // An empty `only` is found in every path and so keeps all jobs.
    std::erase_if(jobs, [&](const Job& job) { return job.where.file.find(only) == std::string::npos; });
    if (jobs.empty()) throw Error({plan.path("")}, "no source's path contains '" + only + "'");
    const std::vector<Output> outputs = cache.outputsOf(jobs);

    // The pointers lead into `outputs`, which must stay as it is until the pages are drawn.
    // Sources with the same stem in different folders share their pages.
    std::map<std::string, std::vector<const Output*>> bySource;
    for (size_t i = 0; i < jobs.size(); ++i) bySource[fileStem(jobs[i].where.file)].push_back(&outputs[i]);

    std::vector<std::string> paths;
    for (const auto& [source, ofSource] : bySource) {
        Pictures pictures;
        for (const Output* output : ofSource) collect(*output, pictures);
        // The height before zooming counts: 399 pixels go to the front, 400 to the back. Both
        // groups keep their order.
        std::ranges::stable_partition(pictures,
                                      [](const auto& picture) { return picture.second.height < kTallPicture; });
        Pages pages(folder + "/" + source, paths);
        for (const auto& [name, image] : pictures) pages.add(name, image);
        pages.finish();
    }
    return paths;
}

}  // namespace pack
