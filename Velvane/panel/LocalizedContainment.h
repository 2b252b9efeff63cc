#pragma once

#include <QCollator>
#include <QString>

namespace velvane {

// Whether a text contains another as a reader of a language sees it: letters that differ only
// in case are the same, letters with different accents are not.
class LocalizedContainment {
  public:
    explicit LocalizedContainment(const QString& languageCode);

    bool contains(const QString& text, const QString& part) const;

  private:
    QCollator collator_;
};

}  // namespace velvane
