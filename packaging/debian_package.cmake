# The Debian package: `cpack -G DEB` in the build folder (scripts/build-package.sh) gives
# notafiscal_<version>_<arch>.deb. Library dependencies come from dpkg-shlibdeps; the fonts the
# report and the screens are laid out in are named by hand, since nothing links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME notafiscal)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "notafiscal maintainers <maintainers@notafiscal.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sales invoicing for a small shop")
set(CPACK_PACKAGE_DESCRIPTION
    "notafiscal keeps a register of customers with their addresses and of\n\
products with their prices, records sales invoices (Nota Fiscal) with their\n\
items, and prints the invoice report with a preview, to a printer or to PDF.\n\
Its user interface is Portuguese. The data lives in one SQLite file in the\n\
user's data folder; nfadmin creates, checks, backs up and restores it.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libpq5")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups, sqlite3")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/copyright)
include(CPack)
