#include "app/web/page_save_file.h"

#include "app/core/save_file.h"
#include "feedback/sound_ctrl.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/world.h"

#include <emscripten.h>

namespace {

PageSaveFile* active = nullptr;  // the page's one save file, for the picker's answer

// clang-format off (JavaScript: the formatter would split its operators)
EM_JS(void, loopline_save_download, (const char* text, const char* name), {
    var blob = new Blob([UTF8ToString(text)], {
        type:
            "application/json"
    });
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(
        function() { URL.revokeObjectURL(link.href); }, 10000);
});

// The browser lets a page open its file picker shortly after a touch: the button's click comes in the
// frame after the finger lifts, well inside that.
EM_JS(void, loopline_save_pick, (), {
    var input = document.createElement("input");
    input.type = "file";
    input.accept = ".json,application/json";
    input.onchange = function() {
        var file = input.files && input.files[0];
        if (!file) return;
        // A save is a few KB; anything far larger is not one, and is not read into memory.
        if (file.size > 4 * 1024 * 1024) {
            if (Module["notice"])
                Module["notice"]("That file is too large to be a save; nothing was changed.");
            return;
        }
        file.text()
            .then(function(text) {
                var size = lengthBytesUTF8(text) + 1;
                var buffer = _malloc(size);
                stringToUTF8(text, buffer, size);
                Module["_loopline_save_picked"](buffer);
                _free(buffer);
            })
            .catch(function() {
                if (Module["notice"]) Module["notice"]("That file could not be read; nothing was changed.");
            });
    };
    input.click();
});

EM_JS(void, loopline_save_notice, (const char* text), {
    if (Module["notice"]) Module["notice"](UTF8ToString(text));
});
// clang-format on

void Click() {
    if (SoundCtrl* sound = SoundCtrl::Instance()) sound->playAudio(AudioItemType::CLICK);
}

engine::Button* ButtonOf(engine::GameObject& card, const char* name) {
    engine::Transform* t = card.transform().Find(name);
    return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void loopline_save_picked(const char* text) {
    if (active && text) active->Import(text);
}

void PageSaveFile::Attach(engine::World& world) {
    active = this;
    if (_card) return;
    engine::GameObject* panel = world.Find("OptionPanel");
    engine::Transform* card = panel ? panel->transform().Find("SaveCard") : nullptr;
    if (!card) return;
    engine::Button* save = ButtonOf(card->gameObject(), "ExportButton");
    engine::Button* load = ButtonOf(card->gameObject(), "ImportButton");
    if (!save || !load) return;
    save->onClick.Add([] {
        Click();
        loopline_save_download(SaveFileText(engine::PlayerPrefs::Backend()).c_str(), "loopline-save.json");
    });
    load->onClick.Add([] {
        Click();
        loopline_save_pick();
    });
    card->gameObject().SetActive(true);
    _card = engine::Ref<engine::GameObject>(card->gameObject());
}

void PageSaveFile::Import(const std::string& text) {
    if (_restarting) return;
    engine::PrefEntries entries;
    try {
        entries = ReadSaveFile(text);
    } catch (const engine::PrefsDocumentError& error) {
        loopline_save_notice(("That file is not a save the game can open (" + std::string(error.what()) +
                              "); nothing was changed.")
                                 .c_str());
        return;
    }
    engine::PrefsBackend& store = engine::PlayerPrefs::Backend();
    // Playing from memory, the import could not outlast the restart it needs.
    if (!store.Trouble().empty()) {
        loopline_save_notice("This browser does not let the game save here, so the file was not imported.");
        return;
    }
    engine::ReplaceAll(store, entries);
    if (!store.Trouble().empty()) {
        loopline_save_notice(("The save could not be stored: " + store.Trouble()).c_str());
        return;
    }
    _restarting = true;
    _restart();
}
