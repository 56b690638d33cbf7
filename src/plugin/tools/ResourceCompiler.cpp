// Build tool: writes the module's resource file.
//
//   ResourceCompiler OUTPUT
#include <iostream>

#include "plugin/ModuleResources.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ResourceCompiler OUTPUT\n";
        return 2;
    }
    if (!vkplatform::WriteWholeFile(argv[1], vkplatform::EncodeResourceFile(vkplugin::ModuleResources()))) {
        std::cerr << "ResourceCompiler: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
