# What the product calls itself, written once. The compiled-in identity
# (generated/config/product_identity.h), the launcher entry, the AppStream metadata and the
# Debian package all take their values from here; the project's version is set from it.
set(ORVELANT_PRODUCT_NAME "Orvelant")
set(ORVELANT_IDENTIFIER "com.orvelant.app")
set(ORVELANT_VERSION "0.1.0")
set(ORVELANT_RELEASE_DATE "2026-12-15")
set(ORVELANT_AUTHORS "Orvelant")
set(ORVELANT_DESCRIPTION "Orvelant ERP desktop shell")
set(ORVELANT_SOURCE_PACKAGE_NAME "app")
# The product's public site; the main window's page lives on its app. host.
set(ORVELANT_HOMEPAGE "https://orvelant.com/")
# Who answers for the Debian package.
set(ORVELANT_MAINTAINER "Orvelant <support@orvelant.com>")
