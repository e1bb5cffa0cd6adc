// Loads every file of a resource folder the plain SFML way, for the start-up
// comparison: images become smooth textures, sounds sound buffers, fonts
// fonts, files under a "musics" folder are opened as looping music and
// played, and scripts and other text files are read into memory.
#ifndef ZARVOK_BENCH_PEERS_RESOURCES_H
#define ZARVOK_BENCH_PEERS_RESOURCES_H

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

namespace peer {

class Resources {
public:
    // Loads every regular file under `dir`, in sorted path order.
    void LoadFolder(const std::string& dir) {
        namespace fs = std::filesystem;
        std::error_code error;
        std::vector<fs::path> files;
        for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file()) {
                files.push_back(it->path());
            }
        }
        if (error) {
            std::fprintf(stderr, "peer: cannot list %s: %s\n", dir.c_str(),
                         error.message().c_str());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            LoadFile(file);
        }
    }

    std::size_t Count() const {
        return textures_.size() + buffers_.size() + fonts_.size() + musics_.size() + texts_.size();
    }

private:
    void LoadFile(const std::filesystem::path& file) {
        std::string ext = file.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::string path = file.string();
        const bool inMusics = file.parent_path().filename() == "musics";
        bool ok = true;
        if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".tga") {
            textures_.emplace_back();
            ok = textures_.back().loadFromFile(path);
            textures_.back().setSmooth(true);
        } else if (inMusics && (ext == ".ogg" || ext == ".wav" || ext == ".flac")) {
            musics_.emplace_back();
            ok = musics_.back().openFromFile(path);
            musics_.back().setLoop(true);
            musics_.back().setVolume(50.0f);
            musics_.back().play();
        } else if (ext == ".ogg" || ext == ".wav" || ext == ".flac") {
            buffers_.emplace_back();
            ok = buffers_.back().loadFromFile(path);
        } else if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") {
            fonts_.emplace_back();
            ok = fonts_.back().loadFromFile(path);
        } else {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            texts_.push_back(content.str());
            ok = static_cast<bool>(in);
        }
        if (!ok) {
            std::fprintf(stderr, "peer: cannot load %s\n", path.c_str());
        }
    }

    // Lists keep every element in place: SFML objects are not all movable.
    std::list<sf::Texture> textures_;
    std::list<sf::SoundBuffer> buffers_;
    std::list<sf::Font> fonts_;
    std::list<sf::Music> musics_;
    std::vector<std::string> texts_;
};

}  // namespace peer

#endif  // ZARVOK_BENCH_PEERS_RESOURCES_H
