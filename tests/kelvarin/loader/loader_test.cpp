// The loader against the real module of the build tree, and against files
// that are not modules.
#include "support/host_fixture.h"

#include <kelvarin/host.h>

#include <fstream>
#include <string>

namespace {

// Drives the host's module loader both ways: a built module is loaded, searched for resources,
// asked for a window and unloaded, and unsuitable files must be refused. The loaded module is
// state shared through the kv functions, so each test that loads it also unloads it before it
// ends. BuiltModule gives the path for those loads, so the module must have been built before
// these tests run.
class LoaderTest : public HostTest {};

std::string BuiltModule() { return BuildTreePath("bin/h-proj.kvx"); }

TEST_F(LoaderTest, TheBuiltModuleLoadsWithItsWindowTypesAndResources) {
    std::string error;
    ASSERT_TRUE(kv::LoadModule(BuiltModule(), &error)) << error;
    const kv::ModuleInfo* module = kv::LoadedModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->windowTypes, (std::vector<TypeCode>{kTypePROJ, kTypeLIBR, kTypeFOLD}));
    EXPECT_TRUE(module->xnew && module->xmessage && module->xdispose && module->wep && module->windowProc);
    for (uint16_t id : {1, 2, 3}) {
        const KvxResource* flags = kv::FindModuleResource(kResMFLG, id);
        ASSERT_NE(flags, nullptr) << "MFLG " << id;
        EXPECT_GE(flags->size, 35u);
    }
    EXPECT_NE(kv::FindModuleResource(kResHDVS, kHdvsResourceId), nullptr);
    for (const char* menu : {"PROJ", "LIBR", "FOLD"}) EXPECT_NE(kv::FindModuleResource(kResMENU, 0, menu), nullptr) << menu;
    // This path loaded a moment ago, so the refusal is about the module already in place and not
    // about the file.
    EXPECT_FALSE(kv::LoadModule(BuiltModule(), &error)) << "one module at a time";
    kv::UnloadModule();
    EXPECT_EQ(kv::LoadedModule(), nullptr);
}

TEST_F(LoaderTest, TheBuiltModuleOpensAndClosesALibraryWindow) {
    std::string error;
    ASSERT_TRUE(kv::LoadModule(BuiltModule(), &error)) << error;
    HWND window = 0;
    ASSERT_EQ(kv::OpenModuleWindow(kTypeLIBR, nullptr, &window), 0);
    ASSERT_NE(window, 0);
    EXPECT_EQ(kv::ModuleWindowType(window), kTypeLIBR);
    EXPECT_EQ(kv::ModuleWindows(), std::vector<HWND>{window});
    // Unloading closes the module's windows through XDISPOSE first.
    kv::UnloadModule();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(LoaderTest, AFileThatIsNotAModuleGivesAClearError) {
    TempDir dir;
    std::ofstream(dir.file("text.kvx")) << "this is no shared library\n";
    struct Case {
        std::string path;
        const char* says;
    };
    // The cases fail at different points: plain text, a path that is never written, and a real
    // shared library without the module's entry points.
    const Case cases[] = {
        {dir.file("text.kvx"), "not a module"},
        {dir.file("absent.kvx"), "no such module file"},
        {BuildTreePath("bin/libwin16.so"), "lacks an entry point"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(kv::LoadModule(c.path, &error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << "the error names the file: " << error;
        EXPECT_EQ(kv::LoadedModule(), nullptr);
    }
}

TEST_F(LoaderTest, TheDefaultModuleIsBesideTheProgramOrNamedByTheEnvironment) {
    unsetenv("KVX_MODULE");
    std::string path = kv::DefaultModulePath();
    // The slash, the six characters of the name and the four of the extension make 11. A path
    // shorter than that would make substr throw.
    EXPECT_EQ(path.substr(path.size() - 11), "/h-proj.kvx");
    // The variable's value comes back unchanged, and no file has to exist there.
    setenv("KVX_MODULE", "/somewhere/else.kvx", 1);
    EXPECT_EQ(kv::DefaultModulePath(), "/somewhere/else.kvx");
    unsetenv("KVX_MODULE");
}

}  // namespace
