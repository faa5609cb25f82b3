#include "platform/gtk/gtk_open_panel.h"
#include "platform/gtk/wkg_web_view.h"

namespace orvelant::gtk {

namespace {

std::string origin_of(std::string const& uri)
{
    GUniquePtr<WebKitSecurityOrigin, webkit_security_origin_unref> origin(
        webkit_security_origin_new_for_uri(uri.c_str()));
    GCharPtr text(webkit_security_origin_to_string(origin.get()));
    return text ? text.get() : "";
}

ScriptDialogKind to_kind(WebKitScriptDialogType type)
{
    switch (type) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        return ScriptDialogKind::Alert;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        return ScriptDialogKind::Confirm;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        return ScriptDialogKind::Prompt;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        return ScriptDialogKind::BeforeUnloadConfirm;
    }
    return ScriptDialogKind::Alert;
}

}

gboolean WkgWebView::on_run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request)
{
    // WebKitGTK does not pass on a folder-choosing input's wish.
    FileChooserRequest asked { .multiple = webkit_file_chooser_request_get_select_multiple(request) != FALSE };
    FileChooserRequest allowed = m_client.on_file_chooser(asked);
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
    show_open_panel(GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr, request, allowed);
    return TRUE;
}

gboolean WkgWebView::on_permission_request(WebKitWebView*, WebKitPermissionRequest* request)
{
    // Camera and microphone are the only requests the client is asked about; screen
    // capture and every other kind has no client hook and is refused.
    if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)
        || webkit_user_media_permission_is_for_display_device(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request))) {
        webkit_permission_request_deny(request);
        return TRUE;
    }
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    bool audio = webkit_user_media_permission_is_for_audio_device(media);
    bool video = webkit_user_media_permission_is_for_video_device(media);
    MediaCapture kind = audio && video ? MediaCapture::AudioVideo : video ? MediaCapture::Video : MediaCapture::Audio;
    if (m_client.on_media_capture_request(origin_of(url()), kind) == PermissionDecision::Grant)
        webkit_permission_request_allow(request);
    else
        webkit_permission_request_deny(request);
    return TRUE;
}

gboolean WkgWebView::on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog)
{
    // Handled without an answer set, the dialog counts as dismissed: alert returns,
    // confirm gives false, prompt gives null.
    auto const type = webkit_script_dialog_get_dialog_type(dialog);
    switch (m_client.on_script_dialog(to_kind(type))) {
    case ScriptDialogAnswer::Dismiss:
        return TRUE;
    case ScriptDialogAnswer::Confirm:
        if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM || type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
            webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        return TRUE;
    case ScriptDialogAnswer::ShowNative:
        return FALSE;
    }
    return TRUE;
}

gboolean WkgWebView::on_print(WebKitWebView*, WebKitPrintOperation*)
{
    // The shell prints nothing, and the engine's own answer is a modal dialog that holds
    // the page's script until someone closes it: the request is taken and dropped, from
    // whichever frame it came (the page scripts replace print() in the main frame only).
    return TRUE;
}

}
