/*
 * Sets up the shared delivery order window for the second stock site. The class adds no behaviour
 * of its own: it hands the base class one filled-in set of texts and switches, so a change to how
 * the window works belongs in DeliveryOrderWindow.
 */
#include "delivery/FrmSOrderDelivery_smr.h"

namespace delivery {

// Members must be named in the order the struct declares them, and one left out takes its default.
// The caption lists go by position, so their empty entries have to stay: without the blank eighth
// entry of lineCaptions, "StokSmg" would move from ninth to eighth place and the captions after it
// would shift too.
FrmSOrderDelivery_smr::FrmSOrderDelivery_smr(core::AppContext& ctx)
    : DeliveryOrderWindow(
          ctx,
          DeliveryWindowTexts{
              .site = StockSite::Second,
              .pickerRequest = 8,
              .caption = QStringLiteral("Create Delivery Orders Stock Dozirire"),
              .captionShowsCustomer = false,
              .lineCaptions = {QStringLiteral("Group "), QStringLiteral("Jenis "), QStringLiteral("Panjang "),
                               QStringLiteral("Color "), QStringLiteral("deliver"), QStringLiteral("Amount "),
                               QStringLiteral("Terkirim "), QString(), QStringLiteral("StokSmg"),
                               QStringLiteral("Note"), QString(), QStringLiteral("Note")},
              .reprintCaptions = {QStringLiteral("Group "), QStringLiteral("Jenis "),
                                  QStringLiteral("Panjang "), QStringLiteral("Color "),
                                  QStringLiteral("Amount "), QString(), QString()},
              .lockText = QStringLiteral("MAAF..., Stock belum di RESET"),
              .quantityPrompt = QStringLiteral("Masukkan Jumlah Kirim"),
              .quantityTitle = {},
              .quantityDefault = {},
              .quantityTooHigh = QStringLiteral("Data Melebihi Quantity Yang Di Pesan "),
              .quantityInReprint = QStringLiteral("Quantity tidak dapat dirubah atau lapor ke PC"),
              .printQuestion = QStringLiteral("Apakah akan dicetak ? "),
              .printCaption = QStringLiteral("&PRINT"),
              .printIsButtonEx = false,
              .printEnabledAtOpening = false,
              .keepsCustomerCodeBox = false,
              .closesAfterReprint = false,
              .stockLabel = QStringLiteral("Stock DOZIRIRE"),
              .hideLegend = QStringLiteral("F6 = For not didplay"),
          }) {}

} // namespace delivery
