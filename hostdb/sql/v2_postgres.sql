-- Delivery sequence of a manifest: the order loaded last is delivered first.
CREATE OR REPLACE FUNCTION ZORVA_VEN.PKG_ROMANEIO_AJUSTA_SEQUENCIA_PEDIDOS(p_romaneio NUMERIC) RETURNS VOID
LANGUAGE sql AS $$
  {AJUSTA_SEQUENCIA}
  SELECT NULL::VOID;
$$
/
