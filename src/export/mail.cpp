// Stand-in until the mail client hand-over is built: no attachment is produced yet.
#include "export/mail.h"

MailDone deliver_mail(const MailRequest&, std::optional<DownloadedFile>) {
  return MailDone{true, "δεν δημιουργήθηκε συνημμένο"};
}
