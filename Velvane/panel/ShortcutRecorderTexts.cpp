#include "Velvane/panel/ShortcutRecorderTexts.h"

#include <array>
#include <utility>

namespace velvane {

namespace {

const std::array<std::pair<std::string_view, ShortcutRecorderTexts>, 8> kTables{{
    {"en",
     {"Press a shortcut…", "None", "This shortcut is used by another program",
      "This key is not on your keyboard"}},
    {"es",
     {"Pulsa un atajo…", "Ninguno", "Otro programa ya usa este atajo",
      "Esta tecla no está en tu teclado"}},
    {"zh", {"请按下快捷键…", "无", "此快捷键已被其他程序占用", "你的键盘上没有这个键"}},
    {"hi",
     {"शॉर्टकट दबाएँ…", "कोई नहीं", "यह शॉर्टकट कोई दूसरा प्रोग्राम इस्तेमाल कर रहा है",
      "यह कुंजी आपके कीबोर्ड पर नहीं है"}},
    {"ar",
     {"اضغط على اختصار…", "لا شيء", "هذا الاختصار يستخدمه برنامج آخر",
      "هذا المفتاح غير موجود على لوحة مفاتيحك"}},
    {"pt",
     {"Pressione um atalho…", "Nenhum", "Este atalho já está sendo usado por outro programa",
      "Esta tecla não existe no seu teclado"}},
    {"fr",
     {"Appuyez sur un raccourci…", "Aucun", "Ce raccourci est déjà utilisé par un autre programme",
      "Cette touche n'existe pas sur votre clavier"}},
    {"ru",
     {"Нажмите клавиши…", "Нет", "Это сочетание клавиш уже занято другой программой",
      "Этой клавиши нет на вашей клавиатуре"}},
}};

}  // namespace

const ShortcutRecorderTexts& ShortcutRecorderTexts::forLanguage(std::string_view lang) {
    for (const auto& [code, texts] : kTables) {
        if (code == lang) {
            return texts;
        }
    }
    return kTables.front().second;
}

}  // namespace velvane
