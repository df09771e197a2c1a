// SceneChecker: scenes and forms find their model files and their pictures, every picture has sides of
// powers of two (an opacity picture the size of its colours), and every model list reads.
#pragma once

#include "tools/contentcheck/contentindex.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class Image;

namespace contentcheck {

class SceneChecker {
public:
    explicit SceneChecker(ContentIndex& index);
    ~SceneChecker();

    void Run();

private:
    void CheckScenes();
    void CheckModels();
    void CheckPicture(const std::string& name, const Origin& at, Image* colours, const std::string& colours_name);
    // A picture decoded once; null when it is not there or does not decode.
    Image* Picture(const std::string& name);

    ContentIndex& m_index;
    std::map<std::string, std::unique_ptr<Image>> m_pictures;
    std::set<std::string> m_checked_pictures;
};

} // namespace contentcheck
