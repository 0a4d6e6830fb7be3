// Bakes, beside each large picture of the baked assets, atlases included, its copy of half the size, shrunk by the
// codec the game decodes with, as the game shrinks the picture for a window of half the design's size.
//
//     mirvo-halve ASSETS_DIR
//
// Only what changed is shrunk again: ASSETS_DIR/.bake-half/stamps.txt keeps each picture's size and time, under
// the version of SDL that shrank them. A copy whose picture went or became too small goes too.

#include "engine/HalfCopies.h"
#include "engine/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char kStateFolder[] = ".bake-half";
constexpr char kStamps[] = "stamps.txt";
constexpr unsigned kMostWorkers = 6;
/// Enough for a PNG's signature and header.
constexpr std::size_t kHeaderBytes = 64;

std::optional<std::vector<std::byte>> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

/// The first bytes of a file, as many as it has up to `count`.
std::vector<std::byte> readStart(const fs::path& path, std::size_t count) {
    std::vector<std::byte> bytes(count);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

/// Written beside the target and renamed, so that the game never reads half a file.
bool writeFile(const fs::path& path, std::span<const std::byte> bytes) {
    const fs::path temporary = path.parent_path() / ("." + path.filename().string() + ".partial");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

std::string sdlVersion() {
    SDL_version version;
    SDL_GetVersion(&version);
    return "SDL " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch) + ", rows unfiltered";
}

/// What a picture was when its copy was made: its size in bytes and its time.
std::string stampOf(const fs::path& picture) {
    std::error_code error;
    const auto size = fs::file_size(picture, error);
    const auto time = fs::last_write_time(picture, error).time_since_epoch().count();
    return std::to_string(size) + " " + std::to_string(time);
}

struct Job {
    fs::path picture;
    std::string key;
};

void appendBig(std::vector<std::byte>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::byte>(value >> shift & 0xff));
    }
}

void appendChunk(std::vector<std::byte>& png, const char (&type)[5], std::span<const std::byte> data) {
    appendBig(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = png.size();
    for (int i = 0; i < 4; ++i) {
        png.push_back(static_cast<std::byte>(type[i]));
    }
    png.insert(png.end(), data.begin(), data.end());
    const auto checked = std::span(png).subspan(typeAt);
    appendBig(png, static_cast<std::uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(checked.data()), static_cast<uInt>(checked.size()))));
}

/// The picture as a PNG of 8-bit RGBA whose rows are not filtered, in one compressed block: the filters that a
/// general encoder chooses make each row dearer to decode, and on these smooth pictures compress no better.
std::vector<std::byte> encodePng(const mirvo::Image& image) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<Bytef> rows;
    rows.reserve((row + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0); // no filter
        const auto* start = image.pixels.data() + row * y;
        rows.insert(rows.end(), start, start + row);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::byte> packed(packedSize);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, rows.data(), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);

    std::vector<std::byte> png;
    constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const std::uint8_t b : kSignature) {
        png.push_back(static_cast<std::byte>(b));
    }
    std::vector<std::byte> header;
    appendBig(header, static_cast<std::uint32_t>(image.width));
    appendBig(header, static_cast<std::uint32_t>(image.height));
    // 8 bits a channel, RGBA, the standard compression and filters, not interlaced.
    constexpr std::uint8_t kFormat[] = {8, 6, 0, 0, 0};
    for (const std::uint8_t b : kFormat) {
        header.push_back(static_cast<std::byte>(b));
    }
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

/// The copy of one picture, written beside it; false when it could not be made.
bool halve(const mirvo::SdlImageCodec& codec, const fs::path& picture) {
    const auto bytes = readFile(picture);
    if (!bytes) {
        return false;
    }
    int width = 0;
    int height = 0;
    const auto shrunk = codec.decodeShrunk(*bytes, mirvo::half::kScale, width, height);
    if (!shrunk) {
        return false;
    }
    const fs::path copy = picture.parent_path() / mirvo::half::copyName(picture.filename().string());
    const auto withSize = mirvo::half::withOwnSize(encodePng(*shrunk), {width, height});
    return !withSize.empty() && writeFile(copy, withSize);
}

using Stamps = std::map<std::string, std::string>;

/// The stamps of the last run, by picture, when it ran under the same SDL; none otherwise.
Stamps readStamps(const fs::path& file, const std::string& version) {
    Stamps stamps;
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line) || line != version) {
        return stamps;
    }
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) {
            stamps[line.substr(0, tab)] = line.substr(tab + 1);
        }
    }
    return stamps;
}

bool writeStamps(const fs::path& file, const std::string& version, const Stamps& stamps) {
    std::ostringstream text;
    text << version << '\n';
    for (const auto& [relative, key] : stamps) {
        text << relative << '\t' << key << '\n';
    }
    const std::string written = text.str();
    return writeFile(file, std::as_bytes(std::span(written.data(), written.size())));
}

/// What a walk over the assets found: the pictures that need a copy with their stamps, those whose copy is out of
/// date or missing, and every copy there is.
struct Survey {
    Stamps stamps;
    std::vector<Job> jobs;
    std::vector<fs::path> copies;
};

std::optional<Survey> survey(const fs::path& assets, const Stamps& old) {
    Survey found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(assets, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (name.starts_with(".")) {
            if (it->is_directory()) {
                it.disable_recursion_pending();
            }
            continue;
        }
        if (!it->is_regular_file()) {
            continue;
        }
        if (mirvo::half::isCopyName(name)) {
            // Kept only while its picture still asks for it.
            found.copies.push_back(path);
            continue;
        }
        if (mirvo::half::copyName(name).empty()) {
            continue;
        }
        const auto size = mirvo::half::pngSize(readStart(path, kHeaderBytes));
        if (!size || std::max(size->width, size->height) < mirvo::half::kLeastSide) {
            continue;
        }
        const std::string relative = path.lexically_relative(assets).generic_string();
        const std::string key = stampOf(path);
        found.stamps[relative] = key;
        const auto was = old.find(relative);
        if (was == old.end() || was->second != key || !fs::exists(path.parent_path() / mirvo::half::copyName(name))) {
            found.jobs.push_back({path, key});
        }
    }
    if (error) {
        std::fprintf(stderr, "mirvo-halve: cannot read %s: %s\n", assets.c_str(), error.message().c_str());
        return std::nullopt;
    }
    return found;
}

/// Removes the copies whose picture no longer asks for one; how many.
std::size_t removeStale(const fs::path& assets, const Survey& found) {
    std::unordered_set<std::string> wanted;
    for (const auto& [relative, key] : found.stamps) {
        wanted.insert(mirvo::half::copyName(relative));
    }
    std::size_t removed = 0;
    for (const fs::path& copy : found.copies) {
        if (!wanted.contains(copy.lexically_relative(assets).generic_string())) {
            std::error_code error;
            fs::remove(copy, error);
            ++removed;
        }
    }
    return removed;
}

/// Makes the copies of the jobs' pictures side by side; the pictures whose copy could not be made.
std::vector<fs::path> halveAll(const std::vector<Job>& jobs) {
    const mirvo::SdlImageCodec codec;
    std::atomic<std::size_t> next{0};
    std::mutex guard;
    std::vector<fs::path> failed;
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers && i < jobs.size(); ++i) {
        threads.emplace_back([&] {
            for (std::size_t job = next++; job < jobs.size(); job = next++) {
                if (!halve(codec, jobs[job].picture)) {
                    const std::lock_guard lock(guard);
                    failed.push_back(jobs[job].picture);
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirvo-halve ASSETS_DIR\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const fs::path assets = fs::absolute(argv[1]);
    const fs::path state = assets / kStateFolder;
    const std::string version = sdlVersion();

    auto found = survey(assets, readStamps(state / kStamps, version));
    if (!found) {
        return 1;
    }
    const std::size_t removed = removeStale(assets, *found);
    const std::vector<fs::path> failed = halveAll(found->jobs);
    for (const fs::path& picture : failed) {
        std::fprintf(stderr, "mirvo-halve: no copy of %s\n", picture.c_str());
        // Tried again at the next run.
        found->stamps.erase(picture.lexically_relative(assets).generic_string());
    }

    std::error_code error;
    fs::create_directories(state, error);
    if (!writeStamps(state / kStamps, version, found->stamps)) {
        std::fprintf(stderr, "mirvo-halve: cannot write %s\n", (state / kStamps).c_str());
        return 1;
    }
    if (!found->jobs.empty() || removed > 0) {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::printf("mirvo-halve: %zu copies made and %zu removed, of %zu pictures, in %.1f s\n",
                    found->jobs.size() - failed.size(), removed, found->stamps.size() + failed.size(), took.count());
    }
    return failed.empty() ? 0 : 1;
}
