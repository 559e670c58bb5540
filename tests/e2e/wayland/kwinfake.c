/* Input on a KWin that has no devices of its own, through its fake input
 * protocol (org_kde_kwin_fake_input), and the globals a compositor offers:
 *   kwinfake key <linux key code>...   presses and releases each key
 *   kwinfake click <x> <y>             moves there and clicks the left button
 *   kwinfake globals                   prints the interfaces offered, one a line
 */
#include "fake-input-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wayland-client.h>

/* Bound from the registry; stays null unless the compositor offers fake input at version 4 or
   higher, which main checks after the first roundtrip. */
static struct org_kde_kwin_fake_input *fake;
/* Nonzero in "globals" mode, where every global is printed as it is announced. */
static int list;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    if (list)
        printf("%s %u\n", interface, version);
    /* The bind always asks for version 4, so a higher offer is bound at 4; an offer below 4 is
       ignored. */
    if (!strcmp(interface, org_kde_kwin_fake_input_interface.name) && version >= 4)
        fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener listener = {global, global_remove};

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: kwinfake key <code>... | click <x> <y> | globals\n");
        return 2;
    }
    /* Set before the listener is added, because the listener reads it during the roundtrip below. */
    list = !strcmp(argv[1], "globals");
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "kwinfake: no Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &listener, NULL);
    /* One roundtrip delivers the globals announced at connect, so after it both the printed list
       and fake are as complete as they will be. */
    wl_display_roundtrip(display);
    if (list) {
        wl_display_disconnect(display);
        return 0;
    }
    if (!fake) {
        fprintf(stderr, "kwinfake: the compositor offers no fake input (version 4)\n");
        return 1;
    }
    /* Authentication is requested before any input, and its roundtrip lets the compositor handle
       it before the first key or motion. */
    org_kde_kwin_fake_input_authenticate(fake, "quellmor tests", "end-to-end test input");
    wl_display_roundtrip(display);
    if (!strcmp(argv[1], "key")) {
        for (int i = 2; i < argc; ++i) {
            /* Each key is pressed, held 50 ms and released, then 150 ms pass before the next; a
               roundtrip after each request makes the compositor receive it before the pause
               starts. */
            org_kde_kwin_fake_input_keyboard_key(fake, (uint32_t)atoi(argv[i]), WL_KEYBOARD_KEY_STATE_PRESSED);
            wl_display_roundtrip(display);
            usleep(50000);
            org_kde_kwin_fake_input_keyboard_key(fake, (uint32_t)atoi(argv[i]), WL_KEYBOARD_KEY_STATE_RELEASED);
            wl_display_roundtrip(display);
            usleep(150000);
        }
    } else if (!strcmp(argv[1], "click") && argc == 4) {
        /* Integer coordinates are turned into wl_fixed. The pointer moves first and waits 150 ms,
           so it is over the target before the button goes down. */
        org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int(atoi(argv[2])),
                                                        wl_fixed_from_int(atoi(argv[3])));
        wl_display_roundtrip(display);
        usleep(150000);
        org_kde_kwin_fake_input_button(fake, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
        wl_display_roundtrip(display);
        usleep(50000);
        org_kde_kwin_fake_input_button(fake, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
        wl_display_roundtrip(display);
    } else {
        fprintf(stderr, "usage: kwinfake key <code>... | click <x> <y> | globals\n");
        return 2;
    }
    usleep(200000);
    wl_display_disconnect(display);
    return 0;
}
