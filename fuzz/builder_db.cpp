// An engine DB project file opened in the Engine Builder: its engine list, and every engine loaded
// into the editor, stored back and loaded again.
#include "builder/builderdatabase.h"
#include "builder/enginedbproject.h"
#include "core/error.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"

using namespace lodestar;

LODESTAR_FUZZ_TARGET(builder_db) {
    const auto file = fuzz::scratchDir() / "engines.ini";
    fuzz::putFile(file, fuzz::asText(data, size));
    BuilderDatabase db;
    try {
        db.replace(readEngineDbProject(file));
    } catch (const Error&) {
        return 0;
    }
    db.sortedEngineNames();
    const Lines names = db.engineNames();
    for (size_t n = 0; n < names.size() && n < 16; ++n) {
        EngineEditor editor;
        try {
            editor = db.load(names[n]);
        } catch (const Error&) {
            continue;
        }
        describeEditor(editor);
        // What the editor stores is what it loads next time, once the block is in the writer's layout.
        BuilderDatabase edited = db;
        try {
            edited.store(editor);
        } catch (const Error&) {
            continue; // a name the builder would not store
        }
        const EngineEditor stored = edited.load(editor.engineName);
        edited.store(stored);
        fuzz::requireSameLines(describeEditor(stored), describeEditor(edited.load(stored.engineName)),
                               "a stored engine loads as another");
        edited.remove(stored.engineName);
    }
    return 0;
}
