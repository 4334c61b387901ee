// A mesh asset by name: scene data shares one between every renderer that draws it.
#pragma once

#include <memory>
#include <string>

namespace platform {

struct Mesh {
    std::string name;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace platform
