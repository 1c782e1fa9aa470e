/* The source of a widget-free target's link probe: the probe's code is the
   whole of the target's static library, linked in beside this file. */
typedef int zelvaro_sonda_bez_widzetow;
